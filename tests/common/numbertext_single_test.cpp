// Plain number text of single-precision values as the program's own messages show them.
#include <gtest/gtest.h>

#include "common/numbertext.h"

using namespace kelvor;

TEST(PlainNumberTextSingle, ShortestFormWithLeadingBlank) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {80, " 80"},           {0, " 0"},           {0.5f, " .5"},          {-0.25f, "-.25"},
        {0.00001f, " 1E-05"},  {0.0001f, " .0001"}, {123.456f, " 123.456"}, {1.5e7f, " 1.5E+07"},
        {1234567, " 1234567"}, {-3, "-3"},          {0.1f, " .1"},          {1.0f / 3.0f, " .3333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(numbertext(c.value), c.text) << c.value;
}
