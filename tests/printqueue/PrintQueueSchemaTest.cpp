/*
 * Checks the fixed print queue record layout: the order, widths and required flag of its fields,
 * the helpers that build line, footer and extra field names, the name-to-index and width lookups,
 * and the three index tags with their key expressions.
 */
#include <gtest/gtest.h>

#include "printqueue/PrintQueueSchema.h"

namespace kq::printqueue {
namespace {

TEST(PrintQueueSchemaTest, FieldsInTableOrderFillTheRecord) {
    const auto& f = PrintQueueSchema::fields();
    ASSERT_EQ(f.size(), 234u);
    int total = 0;
    for (const auto& field : f) total += field.width;
    // Summing every width catches a change to any field, even one that no assertion below names.
    EXPECT_EQ(total, 3924);
    EXPECT_EQ(f[0].name, "INDEXB");
    EXPECT_TRUE(f[0].required);
    EXPECT_EQ(f[5].name, "NUMQSOS");
    EXPECT_EQ(f[5].width, 2);
    EXPECT_EQ(f[6].name, "A_DATE");
    // Each label line has twelve fields, so 18 lines fill indices 6 to 221 and the footers start
    // at 6 + 18 × 12 = 222.
    EXPECT_EQ(f[17].name, "A_XTRA");
    EXPECT_EQ(f[18].name, "B_DATE");
    EXPECT_EQ(f[221].name, "R_XTRA");
    EXPECT_EQ(f[222].name, "FOOTER1");
    EXPECT_EQ(f[222].width, 64);
    EXPECT_EQ(f[230].name, "FOOTER9");
    EXPECT_EQ(f[233].name, "XTRA3");
    // Only the first field, INDEXB, may be required.
    for (size_t i = 1; i < f.size(); ++i) EXPECT_FALSE(f[i].required) << f[i].name;
}

TEST(PrintQueueSchemaTest, NamesAndLookups) {
    EXPECT_EQ(PrintQueueSchema::lineField(1, "_BAND"), "A_BAND");
    EXPECT_EQ(PrintQueueSchema::lineField(18, "_HRDC"), "R_HRDC");
    EXPECT_EQ(PrintQueueSchema::footerField(9), "FOOTER9");
    EXPECT_EQ(PrintQueueSchema::extraField(3), "XTRA3");
    EXPECT_EQ(PrintQueueSchema::fieldIndex("R_XTRA"), 221);
    EXPECT_EQ(PrintQueueSchema::fieldIndex("S_DATE"), -1);
    EXPECT_EQ(PrintQueueSchema::fieldWidth("C_COMM"), 60);
    EXPECT_THROW(PrintQueueSchema::lineField(19, "_DATE"), std::out_of_range);
    EXPECT_THROW(PrintQueueSchema::footerField(0), std::out_of_range);
    const auto& t = PrintQueueSchema::tags();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].name, "INDEXA");
    EXPECT_EQ(t[2].expression, "HISCALL+MANAGER+MYCALL");
}

}  // namespace
}  // namespace kq::printqueue
