// The reader of window headers behind the private-control check: it must find
// every control of a window class, in whatever section, and nothing that is not
// one, or the check would miss a public control or assert of a field.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ControlScan.h"

// Failures name the class and its controls.
void PrintTo(const TWindowControls &W, std::ostream *Out) {
  *Out << W.Class << " {";
  // Each control follows a space, so {"TfrmA", {"btnOK"}} prints as "TfrmA { btnOK }".
  for (const std::string &c : W.Controls) *Out << " " << c;
  *Out << " }";
}

namespace {

// Name becomes the test's suffix, Header is the text given to ScanControls, and Expected lists the
// classes with their controls in header order.
struct TScanCase {
  const char *Name;
  const char *Header;
  std::vector<TWindowControls> Expected;
};

// The test list names a case by its name, not its bytes.
void PrintTo(const TScanCase &Case, std::ostream *Out) { *Out << Case.Name; }

// Going by the expected lists, these cases show what counts. Plain pointer fields count in every
// section, but static, pointer-to-pointer, const and smart-pointer fields do not, and neither does
// FHost. Function bodies, lambdas, comments, strings and macros do not end or open a class. Each
// name in a multiple declaration counts. Nested types, templates, forward declarations and structs
// without a base are left out, while a struct with a base counts. Namespace names qualify a class,
// an export macro is passed over, and classes with no controls give no entry.
const TScanCase ScanCases[] = {
    {"EverySectionCounts",
     R"(class TfrmA : public QWidget {
          Q_OBJECT
         public:
          QPushButton *btnPublic;
         protected:
          QLabel *lblProtected = nullptr;
         private:
          QFrame *pnlPrivate{};
        };)",
     {{"TfrmA", {"btnPublic", "lblProtected", "pnlPrivate"}}}},
    {"FieldsValuesAndSmartPointersAreNoControls",
     R"(class TfrmA final : public QMainWindow, public IHost {
         public:
          TSkin bsSkin;
          QList<QIcon> iml;
          static QLabel *Shared;
         private:
          ITableFinderHost *FHost;
          QPointer<QWidget> FForm;
          std::unique_ptr<TProjFile> FProjFile;
          std::array<TNumber *, 37> FNumbers{};
          std::vector<QCPGraph *> graphs;
          QLabel **lblMany;
          const char *const caption = "x";
          QTimer *tmrStop;
        };)",
     {{"TfrmA", {"tmrStop"}}}},
    {"FunctionBodiesAndLambdasEndWhereTheyEnd",
     R"(class TfrmA : public QWidget {
         public:
          explicit TfrmA(QWidget *Parent) : QWidget(Parent), FHook([this](QWidget *W) { return W; }) {}
          QWidget *Container() const { return pnlBody; }
          void Show(const QRect &Area = {}, int *Count = nullptr);
          QPushButton *btnOK;
          TfrmA &operator=(const TfrmA &) = delete;
          QLabel *lblAfterDelete;
        };)",
     {{"TfrmA", {"btnOK", "lblAfterDelete"}}}},
    {"NestedTypesAndTheirMembersAreNotTheWindows",
     R"(class TPreviews : public QObject {
         public:
          struct TControls {
            QWidget *pnlHPPreview;
          };
          enum class TKind : int { a, b };
          enum TState { stA = 1 };
         private:
          TControls FControls;
          TForecastGrid *sgForecast;
        };)",
     {{"TPreviews", {"sgForecast"}}}},
    {"CommentsStringsAndDirectivesHideNothing",
     R"(#pragma once
        #define ROVANTA_SOMETHING(x) \
          class TNot { QLabel *lblNot; };
        // class TCommented { QLabel *lblNot; };
        /* class TBlock { QLabel *lblNot; }; */
        class TfrmA : public QWidget {
          Q_PROPERTY(int value READ value)
         public slots:
          void Clicked() { Caption = "} not the end {"; }
          QLabel *lblAfterString;  // a { in a comment
          /* a } in a block comment */ QPushButton *btnAfterComment;
         signals:
          void Changed();
         private:
          QString Caption;
          QLabel *lblA, *lblB = nullptr;
        };)",
     {{"TfrmA", {"lblAfterString", "btnAfterComment", "lblA", "lblB"}}}},
    {"NamespacesQualifyAggregatesDeclarationsAndTemplatesAreSkipped",
     R"(class TfrmForward;
        template <class TBody>
        class TGuard { QLabel *lblTemplate; };
        struct TAggregate { QWidget *pnlHandedOver; };
        struct TWidget : QWidget { QWidget *pnlWidget; };
        namespace Pages {
        class TPage : public QWidget { QWidget *pnlPage; };
        inline QLabel *NewLabel(QWidget *Parent) { struct TLocal { QLabel *lblLocal; }; return nullptr; }
        }  // namespace Pages
        namespace {
        struct THidden { QWidget *pnlHidden; };
        }
        extern "C" {
        struct TExported { QWidget *pnlExported; };
        }
        class ROVCORE_EXPORT TfrmB : public QWidget {
          QWidget *pnlB;
        };)",
     {{"TWidget", {"pnlWidget"}}, {"Pages::TPage", {"pnlPage"}}, {"TfrmB", {"pnlB"}}}},
    {"ClassesWithoutControlsAreLeftOut",
     R"(class TNumber : public QWidget {
          int32_t FNumber = 0;
          bool Selected() const;
        };
        struct TSettings { int32_t Count; };)",
     {}},
};

// The fixture holds no state; each case comes in through GetParam.
class ControlScanTest : public ::testing::TestWithParam<TScanCase> {};

TEST_P(ControlScanTest, FindsEveryControlAndNothingElse) {
  // Whole vectors are compared, so both the order of the classes and the order of the controls
  // within each class must match the header.
  EXPECT_EQ(ScanControls(GetParam().Header), GetParam().Expected);
}

// Each instance is named by its case's Name, and GoogleTest needs these names to be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Headers, ControlScanTest, ::testing::ValuesIn(ScanCases),
                         [](const ::testing::TestParamInfo<TScanCase> &Info) {
                           return std::string(Info.param.Name);
                         });

TEST(PrivateControlsCheck, AssertsEveryControlOnceAndDeclaresEachNameOnce) {
  // The headers are given out of name order and include an empty one. The expected text shows how
  // they are sorted, merged and left out.
  const std::vector<TScannedHeader> headers = {
      {"frmB.h", {{"TfrmB", {"btnOK", "pnlTop"}}}},
      {"Empty.h", {}},
      {"frmA.h", {{"TfrmA", {"btnOK"}}, {"Pages::TPage", {"pnlPage"}}}},
  };
  // Includes come sorted by header name, and Empty.h gets none. Each distinct control name is
  // declared reachable once, in sorted order, so btnOK appears only once. The assertions stay
  // grouped per class in the input order (TfrmB first), each group under a comment naming the
  // class and its header.
  EXPECT_EQ(PrivateControlsCheck(headers),
            "// Made by private_controls_gen from the window headers at each build: every\n"
            "// control of every window class stays private (PrivateControls.h).\n"
            "#pragma once\n"
            "\n"
            "#include \"PrivateControls.h\"\n"
            "#include \"frmA.h\"\n"
            "#include \"frmB.h\"\n"
            "\n"
            "namespace {\n"
            "\n"
            "ROVANTA_REACHABLE(btnOK);\n"
            "ROVANTA_REACHABLE(pnlPage);\n"
            "ROVANTA_REACHABLE(pnlTop);\n"
            "\n"
            "// TfrmB (frmB.h)\n"
            "ROVANTA_ASSERT_PRIVATE(TfrmB, btnOK);\n"
            "ROVANTA_ASSERT_PRIVATE(TfrmB, pnlTop);\n"
            "\n"
            "// TfrmA (frmA.h)\n"
            "ROVANTA_ASSERT_PRIVATE(TfrmA, btnOK);\n"
            "\n"
            "// Pages::TPage (frmA.h)\n"
            "ROVANTA_ASSERT_PRIVATE(Pages::TPage, pnlPage);\n"
            "\n"
            "}  // namespace\n");
}

}  // namespace
