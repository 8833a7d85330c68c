#include "water/credit/credit_ledger.h"
