/*
 * Checks how ProgramFolder::resolve picks the program folder. A --home argument wins in either its
 * spaced or its = form, then a non-empty environment value, then the executable's folder. Results
 * come out normalized without a trailing slash, and --home without a value gives no folder.
 */
#include <gtest/gtest.h>

#include "core/ProgramFolder.h"

using kq::core::ProgramFolder;
using Args = std::vector<std::string>;

TEST(ProgramFolderTest, HomeArgumentThenEnvironmentThenExecutableFolder) {
    struct Case {
        Args args;
        const char* env;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {{"--home", "/a/b/"}, "/env", "/a/b"},
        {{"x.kq7", "--home=/a/./c"}, nullptr, "/a/c"},
        {{"x.kq7"}, "/env/home", "/env/home"},
        {{}, "", "/opt/kq"},
        {{}, nullptr, "/opt/kq"},
        {{"--home"}, "/env", std::nullopt},
        {{"--home="}, nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder::resolve(c.args, c.env, "/opt/kq/"), c.expected)
            << (c.args.empty() ? "" : c.args[0]);
    // withoutHome drops both forms of --home, including the value after the spaced form, and keeps
    // the other arguments in order.
    EXPECT_EQ(ProgramFolder::withoutHome({"a.kq7", "--home", "/h", "--home=/g", "b"}),
              (Args{"a.kq7", "b"}));
}
