#include "ZGD_PartyInfo.h"

TZavgPartyInfo* ZavgPartyInfo = nullptr;
