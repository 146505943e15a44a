#include "ZGD_PartyInfo.h"

TSingleton<TZavgPartyInfo> ZavgPartyInfo;
