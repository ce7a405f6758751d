#include <gtest/gtest.h>

#include <string>

#include "app/rates/SeriesOutputPath.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct PathCase {
  const char* name;
  const char* base;
  bool countryLevel;
  SeriesPathParts parts;
  const char* extension;
  const char* path;  // nullptr: refused
  const char* why;   // part of the reason for a refusal
};

void PrintTo(const PathCase& c, std::ostream* os) {
  test::PrintFields(os, c.base, c.countryLevel, c.parts.Country, c.parts.Province, c.parts.Prefix,
                    c.parts.fname, c.extension);
}

class SeriesOutputPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SeriesOutputPathTest, JoinsThePartsOrRefusesThem) {
  const PathCase& c = GetParam();
  std::string why;
  const std::optional<std::string> path =
      SeriesOutputPath(c.base, c.countryLevel, c.parts, c.extension, &why);
  if (c.path != nullptr) {
    ASSERT_TRUE(path.has_value()) << why;
    EXPECT_EQ(*path, c.path);
  } else {
    EXPECT_FALSE(path.has_value()) << *path;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SeriesOutputPathTest,
    ::testing::Values(
        // The worked example: base "C:\Lib\", no country level, Federal, "Fed " + "Rates", "ci2".
        PathCase{"province prefix with a blank",
                 "/lib/",
                 false,
                 {"Australia", "Federal", "Fed ", "Rates"},
                 "ci2",
                 "/lib/Federal/Fed Rates.ci2",
                 ""},
        PathCase{"country level",
                 "/lib",
                 true,
                 {"Australia", "NSW", "NSW", "Court"},
                 "ci2",
                 "/lib/Australia/NSW/NSWCourt.ci2",
                 ""},
        PathCase{"country ignored without the level",
                 "/lib",
                 false,
                 {"../x", "NSW", "", "Court"},
                 "ci2",
                 "/lib/NSW/Court.ci2",
                 ""},
        PathCase{"empty province is left out",
                 "/lib//",
                 false,
                 {"", "", "", "Shared"},
                 "ci2",
                 "/lib/Shared.ci2",
                 ""},
        PathCase{"doubled separators in the base",
                 "/home//u///lib",
                 false,
                 {"", "VIC", "", "P"},
                 "ci2",
                 "/home/u/lib/VIC/P.ci2",
                 ""},
        PathCase{"no extension in other modes", "/lib", false, {"", "VIC", "", "P"}, "", "/lib/VIC/P.", ""},
        PathCase{
            "province climbing out", "/lib", false, {"", "..", "", "passwd"}, "ci2", nullptr, "Province"},
        PathCase{"province with a separator",
                 "/lib",
                 false,
                 {"", "a/../../etc", "", "x"},
                 "ci2",
                 nullptr,
                 "Province"},
        PathCase{
            "province with a backslash", "/lib", false, {"", "a\\b", "", "x"}, "ci2", nullptr, "Province"},
        PathCase{"country climbing out", "/lib", true, {"..", "NSW", "", "x"}, "ci2", nullptr, "Country"},
        PathCase{
            "file name climbing out", "/lib", false, {"", "NSW", "../", "x"}, "ci2", nullptr, "file name"},
        PathCase{"absolute file name", "/lib", false, {"", "", "/etc/", "cron"}, "ci2", nullptr, "file name"},
        PathCase{"file name of dots", "/lib", false, {"", "NSW", ".", "."}, "ci2", nullptr, "file name"},
        PathCase{"no file name", "/lib", false, {"", "NSW", "", ""}, "ci2", nullptr, "no file name"},
        PathCase{"no base folder", "", false, {"", "NSW", "", "x"}, "ci2", nullptr, "no output folder"}),
    test::TestNames());

TEST(ReduceDoubledSeparators, ReducesEveryRun) {
  EXPECT_EQ(ReduceDoubledSeparators("//a///b//c.ci2"), "/a/b/c.ci2");
  EXPECT_EQ(ReduceDoubledSeparators("a/b"), "a/b");
}

}  // namespace
}  // namespace zqt
