/*
 * Lays out the stored fields of an attribute, turns a rank into one of its five damage percentages
 * and finds attributes by id. An unknown rank quietly gives 0, while an unknown id raises.
 */
#include "ZD_Attrib.h"

TSingleton<TZavAttrib> DbAttrib;

void TZavAttribItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Fixed(2, "AttributeType", AttributeType);
    fields.Int(11, "RateA", RateA, 300);
    fields.Int(12, "RateB", RateB, 200);
    fields.Int(13, "RateC", RateC, 100);
    fields.Int(14, "RateD", RateD, 50);
    fields.Int(15, "RateE", RateE, 0);
}

int32_t TZavAttribItem::Rate(int32_t rank) const {
    switch (rank) {
    case 0:
        return RateA;
    // With the default rates in Describe, rank 1 gives 200.
    case 1:
        return RateB;
    case 2:
        return RateC;
    case 3:
        return RateD;
    case 4:
        return RateE;
    default:
        return 0;
    }
}

TZavAttribItem& TZavAttrib::ById(int32_t id) const {
    if (TZavAttribItem* attribute = FindById(id)) return *attribute;
    throw Exception("Invalid Attribute Created");
}
