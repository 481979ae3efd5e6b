/*
 * Table-driven checks of bureauSortKey, which maps a call to the key used to sort labels by
 * bureau. The key for a call whose leading characters match a rule is a group key, then the call's
 * first digit, then the call; any other call comes back unchanged. Parts of a call separated by
 * "/" that are prefixes or suffixes are dropped before matching, and the base call is what appears
 * in the key. For example, W1QQX gives group KA, digit 1 and the call: KA1W1QQX.
 */
#include <gtest/gtest.h>

#include "printqueue/BureauSortKey.h"

namespace kq::printqueue {
namespace {

// One row: the call passed in and the exact key expected back.
struct KeyCase {
    const char* call;
    const char* key;
};

// Names each instantiated case after its call in gtest output.
void printTo(const KeyCase& c, std::ostream* os) { *os << c.call; }

class BureauSortKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(BureauSortKeyTest, GivesKey) {
    // The call is streamed as well, so a failing row can be found among the many instances.
    EXPECT_EQ(bureauSortKey(GetParam().call), GetParam().key) << GetParam().call;
}

// In "W1QQX/3" the /3 is dropped and the digit still comes from the call, giving KA1W1QQX. "K/"
// reduces to K, which has no digit and so comes back alone. Some group keys carry their own digit
// before the call's digit, as in RA9QQX giving UA9, then 9, then the call. Neighbouring prefixes
// can differ: 3G, 3H and 3Z map to groups, but 3A does not.
INSTANTIATE_TEST_SUITE_P(
    Calls, BureauSortKeyTest,
    testing::Values(
        // Group key, first digit, call.
        KeyCase{"W1QQX", "KA1W1QQX"}, KeyCase{"2E0QQX", "G22E0QQX"}, KeyCase{"7J1QQX", "JA77J1QQX"},
        KeyCase{"RA9QQX", "UA99RA9QQX"}, KeyCase{"R2QQX", "UA22R2QQX"},
        KeyCase{"UR5QQX", "UR5UR5QQX"},
        // No rule for the first character.
        KeyCase{"JA1QQX", "JA1QQX"}, KeyCase{"Q9LUM", "Q9LUM"},
        // Suffixes and prefixes.
        KeyCase{"Q9LUM/P", "Q9LUM"}, KeyCase{"Q9LUM/MM", "Q9LUM"}, KeyCase{"Q9LUM/AM", "Q9LUM"},
        KeyCase{"Q9LUM/QRP", "Q9LUM"}, KeyCase{"EA8/Q9LUM", "Q9LUM"}, KeyCase{"Q9LUM/DL", "Q9LUM"},
        KeyCase{"W1QQX/3", "KA1W1QQX"}, KeyCase{"DL/W1QQX/P", "KA1W1QQX"},
        KeyCase{"DL1ABC/B", "DL1ABC"},
        // Lower-case calls find no group.
        KeyCase{"w1qqx", "w1qqx"}, KeyCase{"Wa1QQX", "Wa1QQX"},
        // Group key without a digit: the call alone.
        KeyCase{"WQQX", "WQQX"}, KeyCase{"", ""},
        // Rows of the table.
        KeyCase{"2D0ABC", "GD22D0ABC"}, KeyCase{"2I0ABC", "GI22I0ABC"},
        KeyCase{"2J0ABC", "GJ22J0ABC"}, KeyCase{"2M0ABC", "GM22M0ABC"},
        KeyCase{"2U0ABC", "GU22U0ABC"}, KeyCase{"2W0ABC", "GW22W0ABC"},
        KeyCase{"3G0ABC", "CE33G0ABC"}, KeyCase{"3H0ABC", "BY33H0ABC"},
        KeyCase{"3Z0ABC", "SP33Z0ABC"}, KeyCase{"3A0ABC", "3A0ABC"}, KeyCase{"4B0ABC", "XE44B0ABC"},
        KeyCase{"4F3ABC", "DU44F3ABC"}, KeyCase{"4M5ABC", "YV44M5ABC"}, KeyCase{"4O3A", "YU44O3A"},
        KeyCase{"6D2ABC", "XE66D2ABC"}, KeyCase{"6K2ABC", "HL66K2ABC"},
        KeyCase{"8S0ABC", "SM88S0ABC"}, KeyCase{"8J1ABC", "JA88J1ABC"},
        KeyCase{"AA1AA", "KA1AA1AA"}, KeyCase{"AH6AA", "KH6AH6AA"}, KeyCase{"AL7AA", "KL7AL7AA"},
        KeyCase{"AM3AA", "EA3AM3AA"}, KeyCase{"AP2AA", "AP2AA"}, KeyCase{"BV2AA", "BV2BV2AA"},
        KeyCase{"BA1AA", "BY1BA1AA"}, KeyCase{"CY0AA", "VE0CY0AA"}, KeyCase{"CN8AA", "CN8AA"},
        KeyCase{"DS1AA", "HL1DS1AA"}, KeyCase{"D71AA", "HL7D71AA"}, KeyCase{"DL1AA", "DL1AA"},
        KeyCase{"E21AA", "HS2E21AA"}, KeyCase{"EA1AA", "EA1EA1AA"}, KeyCase{"EM1AA", "UR1EM1AA"},
        KeyCase{"GD4AA", "GD4GD4AA"}, KeyCase{"MT4AA", "GD4MT4AA"}, KeyCase{"GW4AA", "GW4GW4AA"},
        KeyCase{"M0AAA", "G0M0AAA"}, KeyCase{"HB9AA", "HB9AA"}, KeyCase{"HW1AA", "F1HW1AA"},
        KeyCase{"IT9AA", "IT99IT9AA"}, KeyCase{"IS0AA", "IS00IS0AA"}, KeyCase{"I2AA", "I2I2AA"},
        KeyCase{"KH6AA", "KH6KH6AA"}, KeyCase{"NL7AA", "KL7NL7AA"}, KeyCase{"WP4AA", "KP4WP4AA"},
        KeyCase{"K/", "K"}, KeyCase{"RG2AA", "UA12RG2AA"}, KeyCase{"R7AA", "UA97R7AA"},
        KeyCase{"RO0AA", "UA10RO0AA"}, KeyCase{"RZ0AA", "UA90RZ0AA"}, KeyCase{"TM1AA", "F1TM1AA"},
        KeyCase{"UA3AA", "UA13UA3AA"}, KeyCase{"UK8AA", "UK8UK8AA"}, KeyCase{"UN7AA", "UN7UN7AA"},
        KeyCase{"U2AA", "UA22U2AA"}, KeyCase{"UA2AA", "UA22UA2AA"}, KeyCase{"UE2AA", "UA12UE2AA"},
        KeyCase{"U5AA", "UR5U5AA"}, KeyCase{"UA9AA", "UA99UA9AA"}, KeyCase{"VK2AA", "VK2AA"},
        KeyCase{"VE3AA", "VE3VE3AA"}, KeyCase{"XO1AA", "VE1XO1AA"}, KeyCase{"XQ3AA", "CE3XQ3AA"},
        KeyCase{"YU1AA", "YU1YU1AA"}, KeyCase{"ZV2AA", "PY2ZV2AA"}, KeyCase{"ZS6AA", "ZS6AA"}));

}  // namespace
}  // namespace kq::printqueue
