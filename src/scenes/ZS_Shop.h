#pragma once

#include <cstdint>
#include <vector>

#include "ZGD_Scripter.h"
#include "ZS_Base.h"

class TZavShopScene : public TZavScene {
public:
    void Update() override {}
    void Draw() override {}

    // Set by the shop command before it opens the scene.
    int32_t ShopType = 0;       // 0 buy and sell, 1 buy only, 2 sell only
    int32_t ShopMessageSet = 0; // the vocabulary's shop message set 0..2
    // The command's branch byte: 1 at the start, 0 after every purchase or
    // sale; a handle that writes nothing once the frame is gone.
    TZavgBranchByte BranchPointer;
    std::vector<int32_t> ShopGoods; // item ids in the command's order
};
