#include "water/credit/credit_sale.h"
