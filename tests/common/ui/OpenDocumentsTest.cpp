#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/files/OpenDocTexts.h"
#include "common/ui/OpenDocuments.h"
#include "support/DesktopRecorder.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

class DesktopTest : public ::testing::Test {
 protected:
  test::DesktopRecorder desktop_{"http", "https", "mailto", "file"};
};

// --- Opening addresses ------------------------------------------------------

using OpenUrlTest = DesktopTest;

TEST_F(OpenUrlTest, UsesTheDesktopAndAnswersZero) {
  EXPECT_EQ(OpenUrl("http://www.example.com/"), 0);
  EXPECT_EQ(OpenUrl("ftp://www.example.com/"), 0);
  EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl("http://www.example.com/")}));
}

TEST(LaunchUrlTest, OpensThroughTheDesktopAndAnswersZero) {
  const test::DesktopRecorder desktop{"http", "file", "smb"};
  const std::string csv = (test::TestHome() / "interest.csv").string();
  std::ofstream(csv) << "a,b\n";  // only an existing document is handed on
  EXPECT_EQ(LaunchUrl(csv), 0);
  EXPECT_EQ(LaunchUrl("http://www.example.com/"), 0);
  EXPECT_EQ(LaunchUrl("smb://server/share"), 0);
  EXPECT_EQ(desktop.opened, (std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(csv)),
                                               QUrl("http://www.example.com/")}));
}

// --- Opening documents ------------------------------------------------------

struct OpenDocCase {
  const char* name;
  bool docExists;
  int mode;
  bool guidance;
  std::optional<ModalResult> answer;  // the question and its answer; none: no question
  bool showsNoAssociation;
  bool opensWeb;
};

void PrintTo(const OpenDocCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.docExists, c.mode, c.guidance, c.answer ? static_cast<int>(*c.answer) : -1,
                    c.showsNoAssociation, c.opensWeb);
}

class OpenDocOrUrlTest : public DesktopTest, public ::testing::WithParamInterface<OpenDocCase> {};

TEST_P(OpenDocOrUrlTest, OpensTheDocumentOrOffersTheDownload) {
  const auto& c = GetParam();
  // A type that no desktop has a program for.
  const std::string doc = (test::TestHome() / "Manuals" / "Guide.zqtnoassoc").string();
  if (c.docExists) {
    fs::create_directories(fs::path(doc).parent_path());
    std::ofstream(doc, std::ios::binary) << std::string("\x01\x02\x03\x00", 4);
  }
  if (c.answer) test::Boxes().Expect(MsgDlgType::Confirmation, "Proceed?", *c.answer);
  if (c.showsNoAssociation) {
    test::Boxes().Expect(MsgDlgType::Error,
                         "Unable to execute " + doc + "\r\nbecause your computer has not registered any");
  }
  bool afterWeb = false;
  bool afterDoc = false;
  OpenDocOrUrl(
      doc, "https://www.example.com/manual.pdf", c.guidance, c.mode, [&] { afterWeb = true; },
      [&] { afterDoc = true; });
  EXPECT_EQ(afterWeb, c.opensWeb);
  EXPECT_FALSE(afterDoc);
  if (c.opensWeb) {
    EXPECT_EQ(desktop_.opened, (std::vector<QUrl>{QUrl("https://www.example.com/manual.pdf")}));
  } else {
    EXPECT_TRUE(desktop_.opened.empty());
  }
  if (c.answer) {
    ASSERT_FALSE(test::Boxes().Shown().empty());
    EXPECT_EQ(test::Boxes().Shown().front().text, OpenDocConfirmText(doc, c.guidance, c.mode));
  }
  if (!c.answer && !c.showsNoAssociation) {
    EXPECT_TRUE(test::Boxes().Shown().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDocOrUrlTest,
    ::testing::Values(OpenDocCase{"MissingMode1DoesNothing", false, 1, true, std::nullopt, false, false},
                      OpenDocCase{"MissingMode0AnsweredNo", false, 0, true, mrNo, false, false},
                      OpenDocCase{"MissingMode0AnsweredYes", false, 0, true, mrYes, false, true},
                      OpenDocCase{"MissingMode4AnsweredYes", false, 4, false, mrYes, false, true},
                      OpenDocCase{"MissingMode6AnsweredYes", false, 6, false, mrYes, false, true},
                      OpenDocCase{"MissingMode3DoesNothing", false, 3, true, std::nullopt, false, false},
                      OpenDocCase{"PresentMode2StillAsks", true, 2, true, mrNo, false, false},
                      OpenDocCase{"PresentWithoutProgramMode0", true, 0, true, std::nullopt, true, false},
                      OpenDocCase{"PresentWithoutProgramMode1", true, 1, false, std::nullopt, true, false}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
