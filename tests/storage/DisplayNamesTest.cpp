#include "storage/DisplayNames.h"

#include <gtest/gtest.h>

namespace kilosynth {
namespace {

TEST(DisplayNames, SourcesByTheirListEntryAndBeyond) {
    EXPECT_EQ(sourceName(-1), "none");
    EXPECT_EQ(sourceName(-128), "none");
    EXPECT_EQ(sourceName(0), "env1");
    EXPECT_EQ(sourceName(7), "env8");
    EXPECT_EQ(sourceName(8), "osc1");
    EXPECT_EQ(sourceName(15), "osc8");
    EXPECT_EQ(sourceName(16), "sequencer");
    EXPECT_EQ(sourceName(40), "source 40");
}

TEST(DisplayNames, WaveTypesAsTheEditorSpellsThem) {
    EXPECT_EQ(waveTypeName(0x01), "Sine");
    EXPECT_EQ(waveTypeName(0xE5), "Noice"); // the flag bits do not count
    EXPECT_EQ(waveTypeName(0x40), "unknown 0");
    EXPECT_EQ(waveTypeName(0x06), "unknown 6");
}

TEST(DisplayNames, NotesWithTheirOctaveInTwoColumns) {
    EXPECT_EQ(noteName(0), "rest");
    EXPECT_EQ(noteName(1), "C# 0");
    EXPECT_EQ(noteName(60), "C_ 5");
    EXPECT_EQ(noteName(69), "A_ 5");
    EXPECT_EQ(noteName(120), "C_10");
    EXPECT_EQ(noteName(255), "D#21");
}

} // namespace
} // namespace kilosynth
