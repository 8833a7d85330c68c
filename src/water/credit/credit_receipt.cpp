#include "water/credit/credit_receipt.h"
