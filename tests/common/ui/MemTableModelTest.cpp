#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <memory>
#include <string>

#include "common/streams/Stream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/ui/MemTableModel.h"

namespace zqt {
namespace {

// Qt's model tester reports through qWarning: every report fails the test.
QStringList g_reports;

void CollectReports(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) g_reports << text;
}

class MemTableModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    previous_ = qInstallMessageHandler(CollectReports);
    MemFieldDef name;
    name.name = "sName";
    name.kind = FieldKind::String;
    name.size = 10;
    name.displayLabel = "Name";
    t.AddField(name);
    t.AddField("fAmt", FieldKind::Float).SetDisplayFormat("#,##0.00");
    t.AddField("bOn", FieldKind::Boolean);
    t.AddField("iHidden", FieldKind::Integer).SetVisible(false);
    t.SetSortedField("sName");
    t.Open();
    Add("bee", 1234.5, true);
    Add("ant", 2, false);
    Add("cat", -3, false);
    model = std::make_unique<MemTableModel>(&t);
    tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
  }

  void TearDown() override {
    tester.reset();
    model.reset();
    qInstallMessageHandler(previous_);
    EXPECT_TRUE(g_reports.isEmpty()) << g_reports.join("\n").toStdString();
  }

  void Add(const std::string& name, double amt, bool on) {
    t.AppendRow({{}, name, amt, on, std::int64_t{0}});
  }

  QString Cell(int row, int column, int role = Qt::DisplayRole) const {
    return model->data(model->index(row, column), role).toString();
  }
  QStringList Column(int column) const {
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << Cell(r, column);
    return out;
  }

  MemTable t{"taGrid"};
  std::unique_ptr<MemTableModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(MemTableModelTest, ColumnsAreTheVisibleFieldsAndRowsTheView) {
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "fAmt");
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::UserRole).toString(), "sName");
  EXPECT_EQ(model->ColumnOf("BON"), 2);
  EXPECT_EQ(model->ColumnOf("iHidden"), -1);
  EXPECT_EQ(model->ColumnOf("RecId"), -1);
  EXPECT_EQ(Column(0), (QStringList{"ant", "bee", "cat"}));
  EXPECT_EQ(Column(1), (QStringList{"2.00", "1,234.50", "-3.00"}));
  EXPECT_EQ(Cell(1, 1, Qt::EditRole), "1234.5");
  EXPECT_EQ(Cell(1, 2), "True");
  EXPECT_EQ(model->data(model->index(1, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model->data(model->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(model->data(model->index(0, 0), Qt::CheckStateRole).isValid());
  EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(MemTableModelTest, InsertedRowArrivesAtItsSortedPlace) {
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
  t.Append();
  t.FieldByName("sName").SetAsString("bat");
  t.Post();
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(Column(0), (QStringList{"ant", "bat", "bee", "cat"}));
}

TEST_F(MemTableModelTest, DeletedRowLeavesAndAMovedRowMoves) {
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  t.First();  // ant
  t.Delete();
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  EXPECT_EQ(Column(0), (QStringList{"bee", "cat"}));

  t.First();
  t.Edit();
  t.FieldByName("sName").SetAsString("dog");
  t.Post();
  EXPECT_EQ(Column(0), (QStringList{"cat", "dog"}));
}

TEST_F(MemTableModelTest, EditBufferShowsWhileEditingAndCancelBringsTheRowBack) {
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  t.First();
  t.Edit();
  t.FieldByName("fAmt").SetAsFloat(7);
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(changed.last()[0].toModelIndex(), model->index(0, 1));
  EXPECT_EQ(Cell(0, 1), "7.00");
  changed.clear();
  t.Cancel();
  EXPECT_EQ(Cell(0, 1), "2.00");
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(changed.last()[0].toModelIndex().row(), 0);
}

TEST_F(MemTableModelTest, FilterLoadAndCloseResetTheModel) {
  QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
  t.SetOnFilterRecord([](MemTable& m) { return m.FieldByName("bOn").AsBoolean(); });
  t.SetFiltered(true);
  EXPECT_EQ(model->rowCount(), 1);

  MemTable other;
  other.AddField("sName", FieldKind::String, 10);
  other.Open();
  for (const char* n : {"x", "y"}) other.AppendRow({{}, std::string(n)});
  MemoryStream bytes;
  SaveMemTableToStream(other, bytes);
  bytes.Seek(0);
  t.SetFiltered(false);
  LoadMemTableFromStream(t, bytes);
  EXPECT_EQ(Column(0), (QStringList{"x", "y"}));

  t.Close();
  EXPECT_EQ(model->rowCount(), 0);
  t.Open();
  EXPECT_GE(reset.count(), 4);
}

TEST_F(MemTableModelTest, DisabledControlsGiveOneResetAtTheEnd) {
  QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
  t.DisableControls();
  for (int i = 0; i < 5; ++i) {
    t.Append();
    t.FieldByName("sName").SetAsString("n" + std::to_string(i));
    t.Post();
  }
  t.DisableControls();
  t.EnableControls();
  EXPECT_EQ(reset.count(), 0);
  t.EnableControls();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(model->rowCount(), 8);
}

TEST_F(MemTableModelTest, SetDataPostsThroughTheTable) {
  int posts = 0;
  t.Events().BeforePost = [&posts](MemTable&) { ++posts; };
  EXPECT_TRUE(model->setData(model->index(2, 1), "12.5"));
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(Cell(2, 1), "12.50");
  EXPECT_TRUE(model->setData(model->index(0, 2), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(Cell(0, 2), "True");
  // A new name moves the row to its place.
  EXPECT_TRUE(model->setData(model->index(0, 0), "zebra"));
  EXPECT_EQ(Column(0), (QStringList{"bee", "cat", "zebra"}));
  EXPECT_TRUE(model->LastError().isEmpty());
}

TEST_F(MemTableModelTest, RefusedEditIsCancelledAndReported) {
  QSignalSpy refused(model.get(), &MemTableModel::EditRefused);
  t.Events().BeforePost = [](MemTable& m) {
    if (m.FieldByName("fAmt").AsFloat() < 0) throw MemTableVeto("Amounts cannot be negative");
  };
  EXPECT_FALSE(model->setData(model->index(0, 1), "-1"));
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(Cell(0, 1), "2.00");
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused[0][0].toString(), "Amounts cannot be negative");
  EXPECT_EQ(model->LastError(), "Amounts cannot be negative");

  // A value the field cannot hold.
  EXPECT_FALSE(model->setData(model->index(0, 1), "abc"));
  EXPECT_EQ(refused.count(), 2);
  EXPECT_EQ(t.State(), DataSetState::Browse);

  // A silent refusal shows nothing.
  t.Events().BeforePost = [](MemTable&) { throw MemTableVeto::Silent(); };
  EXPECT_FALSE(model->setData(model->index(0, 0), "aardvark"));
  EXPECT_EQ(refused.count(), 2);
  EXPECT_EQ(Cell(0, 0), "ant");
}

TEST_F(MemTableModelTest, ReadOnlyCalculatedAndByteFieldsAreNotEditable) {
  EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
  t.FieldByName("sName").SetReadOnly(true);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->setData(model->index(0, 0), "x"));
  t.SetReadOnly(true);
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

  MemTable other;
  other.AddField("xData", FieldKind::Blob);
  other.AddField("cCalc", FieldKind::Integer, 0, FieldRole::Calculated);
  other.Open();
  other.AppendRow({{}, MemBlob{1, 2}});
  MemTableModel m(&other);
  EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(m.data(m.index(0, 0)).toString(), "");
}

TEST_F(MemTableModelTest, ColumnsAreTakenAgainOnRequestAndTheTableIsForgottenWhenDestroyed) {
  t.FieldByName("fAmt").SetVisible(false);
  model->RefreshColumns();
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->ColumnOf("bOn"), 1);

  auto gone = std::make_unique<MemTable>();
  gone->AddField("n", FieldKind::Integer);
  gone->Open();
  gone->AppendRow({{}, std::int64_t{1}});
  MemTableModel m(gone.get());
  QAbstractItemModelTester check(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
  EXPECT_EQ(m.rowCount(), 1);
  gone.reset();
  EXPECT_EQ(m.Table(), nullptr);
  EXPECT_EQ(m.rowCount(), 0);
  EXPECT_EQ(m.columnCount(), 0);
}

}  // namespace
}  // namespace zqt
