#include "ZS_Base.h"
