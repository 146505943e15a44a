/*
 * Checks that music and sound records write their file name in all cases, other fields only when
 * changed, and that Equal and Assign respect fields and class.
 */
#include "ZD_System.h"

#include <gtest/gtest.h>

#include "Bytes.h"

using namespace testing_support;

TEST(MusicAndSound, DefaultsWriteOnlyTheNameAndReadBack) {
    TZavMusic music;
    TByteWriter out;
    music.SaveToStream(out);
    EXPECT_BYTES(out.Bytes(), ChunkList().String(1, "(OFF)"));

    // Volume and tempo keep their defaults, so chunks 3 and 4 are missing between the fade-in and
    // the balance.
    music.FileName = "Battle1";
    music.FadeIn = 500;
    music.Balance = 20;
    TByteWriter changed;
    music.SaveToStream(changed);
    EXPECT_BYTES(changed.Bytes(), ChunkList().String(1, "Battle1").Int(2, 500).Int(5, 20));

    TZavMusic back;
    TByteReader in(changed.Bytes());
    back.LoadFromStream(in);
    EXPECT_TRUE(back.Equal(music));
    // One differing field is enough to make two records unequal.
    back.Tempo = 90;
    EXPECT_FALSE(back.Equal(music));

    TZavSound sound;
    sound.Volume = 80;
    TByteWriter s;
    sound.SaveToStream(s);
    EXPECT_BYTES(s.Bytes(), ChunkList().String(1, "(OFF)").Int(3, 80));
}

TEST(MusicAndSound, AssignCopiesOnlyTheSameClass) {
    TZavMusic a, b;
    a.FileName = "Town";
    a.FadeIn = 300;
    b.Assign(a);
    EXPECT_TRUE(b.Equal(a));
    TZavSound s;
    s.Assign(a); // another class: nothing changes
    EXPECT_EQ(s.FileName, "(OFF)");
    // An empty name is written too, so an empty override survives saving.
    TZavSound empty;
    // An empty name differs from the default "(OFF)", so leaving it out would turn it back into
    // "(OFF)" on load.
    empty.FileName = "";
    TByteWriter out;
    empty.SaveToStream(out);
    EXPECT_BYTES(out.Bytes(), ChunkList().String(1, ""));
}
