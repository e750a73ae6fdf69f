#pragma once

// The history picker's spin list: one HTML line per spin, newest on top, drawn by
// the program's HTML delegate. All lines are one height, the vertical scroll bar
// never shows (the picker's buttons move through the list) and several lines can
// be selected with the mouse and the keyboard.

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <cstdint>

class THistLinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;

  const QStringList &Lines() const { return FLines; }
  void Insert(int32_t Index, const QString &Html);
  void Clear();

 private:
  QStringList FLines;
};

class TlstHist : public QListView {
  Q_OBJECT
 public:
  explicit TlstHist(QWidget *Parent = nullptr);

  int32_t Count() const { return int32_t(FModel->Lines().size()); }
  QString Line(int32_t Index) const { return FModel->Lines().value(Index); }
  const QStringList &Lines() const { return FModel->Lines(); }
  // Appends a line at the bottom (the oldest end).
  void AddLine(const QString &Html);
  // Inserts a line before Index; the selection and the current line move with
  // their lines.
  void InsertLine(int32_t Index, const QString &Html);
  void Clear();

  // The current line, -1 for none.
  int32_t ItemIndex() const;
  // Makes Index the current line and scrolls it into view; the selection stays.
  void SetCurrentLine(int32_t Index);
  // Makes Index the current line and the only selected one; -1 selects nothing.
  void SelectOnly(int32_t Index);
  bool Selected(int32_t Index) const;
  // The height of a line (all lines have one), also while the list is empty.
  int32_t RowHeight() const;
  void SetSelected(int32_t Index, bool Value);

 protected:
  // The right button only opens the spin menu: the selection it acts on stays.
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

 private:
  THistLinesModel *FModel;
};
