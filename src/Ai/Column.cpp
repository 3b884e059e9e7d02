// The Column layer's operations.
#include "Column.h"
