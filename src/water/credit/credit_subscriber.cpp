#include "water/credit/credit_subscriber.h"
