/*
 * Builds Qt widgets that act as the system's dialog controls, and implements the button, edit,
 * list box, combo box and report list classes on top of them. CreateControl picks a widget from
 * the class name and style bits, ties a WndCore to it and connects its signals to notifications
 * for the parent. The control methods find their widget again through m_hWnd and do nothing or
 * return an error value when it is missing or of another kind. List box items live in
 * ListBoxModel, while combo boxes and report lists keep theirs in Qt's own items. Program changes
 * that must stay silent run under a QSignalBlocker, and the User methods emit the signals a real
 * user action would.
 */
#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

#include "afx_checklist.h"
#include "afx_ctrl.h"
#include "afx_frame.h"
#include "raster_dc.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace {

// The items of a list box, with their data, in the order the list shows them.
class ListBoxModel : public QAbstractListModel {
 public:
  struct Item {
    std::string text;
    DWORD_PTR data = 0;
    int check = 0;  // a check list's box: 0 clear, 1 checked, 2 indeterminate
  };
  explicit ListBoxModel(QObject* parent, int rowHeight) : QAbstractListModel(parent), m_rowHeight(rowHeight) {}
  int rowCount(const QModelIndex& parent) const override {
    // A flat list: a valid parent is an item, and items have no children.
    return parent.isValid() ? 0 : static_cast<int>(items.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(items.size())) return {};
    if (role == Qt::DisplayRole) return Q(items[static_cast<size_t>(index.row())].text.c_str());
    // Only the height is given. It is the same for each row, which the uniform item sizes set in
    // CreateControl rely on.
    if (role == Qt::SizeHintRole) return QSize(-1, m_rowHeight);
    if (role == Qt::CheckStateRole && checkable) {
      const int c = items[static_cast<size_t>(index.row())].check;
      return c == 1 ? Qt::Checked : (c == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (checkable && index.isValid()) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  // The user's click on a box (the view hands it over as a new check state).
  bool setData(const QModelIndex& index, const QVariant&, int role) override {
    if (role != Qt::CheckStateRole || !checkable || !index.isValid() ||
        index.row() >= static_cast<int>(items.size()))
      return false;
    // The value handed over is ignored. Toggle works out the next state from the stored one, so
    // two-state, three-state and program-controlled boxes share one path.
    Toggle(index.row());
    return true;
  }
  // Without autoCheck the state stays as it is and the parent is only told; the program then sets
  // the new state itself through SetCheck.
  void Toggle(int row) {
    if (autoCheck) {
      int& c = items[static_cast<size_t>(row)].check;
      // With three states the box goes 0, 1, 2 and back to 0. With two, 0 becomes 1 and anything
      // else becomes 0.
      c = threeState ? (c + 1) % 3 : (c ? 0 : 1);
      Changed(row);
    }
    // The model's parent is the list view it was created for, and that view is the control whose
    // parent gets the notification.
    if (auto* v = qobject_cast<QWidget*>(parent())) NotifyParent(v, CLBN_CHKCHANGE);
  }
  void SetCheckMode(bool three, bool automatic) {
    checkable = true;
    threeState = three;
    autoCheck = automatic;
    // A changed mode affects how all rows are drawn, so all are reported. An empty list has no
    // first or last index to report.
    if (!items.empty()) emit dataChanged(index(0), index(static_cast<int>(items.size()) - 1));
  }
  bool checkable = false, autoCheck = true, threeState = false;
  // The caller must pass an index from 0 to the number of items. A full list returns LB_ERRSPACE
  // and stays unchanged.
  int Insert(int index, std::string text) {
    if (static_cast<int>(items.size()) >= limit) return LB_ERRSPACE;
    // Qt's models need the change of the rows enclosed by the begin and end calls, so that the
    // view and its selection keep in step with the items.
    beginInsertRows(QModelIndex(), index, index);
    items.insert(items.begin() + index, Item{std::move(text), 0});
    endInsertRows();
    return index;
  }
  void Remove(int index) {
    beginRemoveRows(QModelIndex(), index, index);
    items.erase(items.begin() + index);
    endRemoveRows();
  }
  void Clear() {
    beginResetModel();
    items.clear();
    // The row asked for is gone with the items. A call already queued for it then finds nothing to
    // scroll to.
    pendingTop = -1;
    endResetModel();
  }
  void Changed(int index) { emit dataChanged(this->index(index), this->index(index)); }
  std::vector<Item> items;
  // Tested only by Insert: lowering it below the present count removes nothing but stops further
  // insertions.
  int limit = kListBoxItemLimit;
  // The first visible item asked for, applied when the list is next painted (scrolling
  // lays out every item, which a run that writes thousands of lines cannot wait for).
  int pendingTop = -1;
  // True while a call of ApplyPendingTop is queued, so that a run of SetTopIndex calls posts one
  // call and not one for each.
  bool applyQueued = false;
  int m_rowHeight;
};

QListView* list_view(HWND h) { return qobject_cast<QListView*>(W(h)); }
// The cast is unchecked. It relies on CreateControl giving the view of a LISTBOX a ListBoxModel,
// so another model there would break each list box method.
ListBoxModel* list_model(HWND h) {
  QListView* v = list_view(h);
  return v ? static_cast<ListBoxModel*>(v->model()) : nullptr;
}
QComboBox* combo(HWND h) { return qobject_cast<QComboBox*>(W(h)); }
QTreeWidget* tree(HWND h) { return qobject_cast<QTreeWidget*>(W(h)); }
bool multi_list(HWND h) {
  WndCore* c = Core(h);
  return c && (c->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

// Search from the item after `startAfter` to the end, then from the start (the
// system's wrap-around search); startAfter -1 searches from the first item.
template <typename Match>
int wrap_search(int count, int startAfter, Match match) {
  if (count <= 0) return -1;
  // With 5 items and startAfter 3 the order is 4, 0, 1, 2, 3, so the start item itself is tried
  // last. With startAfter 4, first is 5 and the remainder below turns it into 0. A start outside
  // the list counts as -1.
  int first = (startAfter < -1 || startAfter >= count) ? 0 : startAfter + 1;
  for (int k = 0; k < count; ++k) {
    const int i = (first + k) % count;
    if (match(i)) return i;
  }
  return -1;
}

// A negative row with clearOthers set only clears the selection, which is how SetCurSel removes
// it. No notification is sent from here.
void select_rows(QAbstractItemView* v, int row, bool select, bool clearOthers) {
  QItemSelectionModel* sm = v->selectionModel();
  if (!sm) return;
  if (clearOthers) sm->clearSelection();
  if (row < 0) return;
  const QModelIndex idx = v->model()->index(row, 0);
  const auto flags = (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
  sm->select(idx, flags);
  // NoUpdate moves the current item without touching the selection; otherwise selecting several
  // rows one after another could undo the earlier ones.
  if (select) sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
}

// Windows positions in a multi-line edit count a line end as two characters.
int to_qt_pos(const QString& text, int winPos) {
  // In "ab\ncd" the Windows position 4 is the start of "cd" and gives 3. Position 3, inside the
  // line end, also gives 3, and a position past the text gives its length.
  int w = 0, q = 0;
  for (; q < text.size() && w < winPos; ++q) w += text[q] == '\n' ? 2 : 1;
  return q;
}
// The inverse of to_qt_pos for positions between characters: in "ab\ncd" the Qt position 3 gives
// 4.
int to_win_pos(const QString& text, int qtPos) {
  int w = 0;
  for (int q = 0; q < qtPos && q < text.size(); ++q) w += text[q] == '\n' ? 2 : 1;
  return w;
}

// Inserting an item must leave the selection and the edit field as they were (the
// toolkit selects the first item of an empty combo box).
// After an insertion: the selection moved with its item, and with none the edit field
// keeps its text (a combo box that was empty selects its first new item by itself). The
// text is only set again when it changed: each setting lays the field's text out anew,
// and lists of folders or filters are filled item by item.
void keep_selection(QComboBox* c, int sel, const QString& editText) {
  c->setCurrentIndex(sel);
  if (c->isEditable() && sel < 0 && c->currentText() != editText) c->setEditText(editText);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creating controls

namespace {
// An owner-drawn push button: its bound button object paints it (DrawItem).
class OwnerDrawButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The button is drawn into an image first and the image is then copied to the widget, so
  // DrawItem works on a CRasterDC and not on the QPainter. A widget without a bound CButton is
  // painted as an ordinary push button.
  void paintEvent(QPaintEvent* e) override {
    WndCore* c = Core(this);
    auto* button = c ? dynamic_cast<CButton*>(c->bound) : nullptr;
    if (!button) {
      QPushButton::paintEvent(e);
      return;
    }
    // An image of zero size would be null, so it measures at least one pixel each way.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    {
      // The inner braces end the life of the DC before the image is copied to the widget.
      CRasterDC dc(&image);
      DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(c->id), 0, ODA_DRAWENTIRE,
                         (isDown() ? ODS_SELECTED : 0u) | (isEnabled() ? 0u : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0u),
                         H(this), &dc, RECT{0, 0, width(), height()}};
      button->DrawItem(&dis);
    }
    QPainter p(this);
    p.drawImage(0, 0, image);
  }
};
}  // namespace

namespace {
// A push-like radio button (BS_PUSHLIKE): a radio button in its group's logic, drawn as
// a push button that stays pressed while it is checked.
class PushLikeRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  // The layout size must be that of a push button, since the radio button's own hint allows for
  // the round indicator, which is not drawn here.
  QSize sizeHint() const override {
    QStyleOptionButton o;
    o.initFrom(this);
    o.text = text();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, o.text);
    return style()->sizeFromContents(QStyle::CT_PushButton, &o, text, this);
  }

 protected:
  // A plain radio button reacts only on its indicator and label; drawn as a push button it has to
  // react over its whole area.
  bool hitButton(const QPoint& p) const override { return rect().contains(p); }
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    o.text = text();
    o.features = QStyleOptionButton::None;
    if (isChecked()) o.state |= QStyle::State_On | QStyle::State_Sunken;
    else o.state |= QStyle::State_Raised;
    if (isDown()) o.state |= QStyle::State_Sunken;
    p.drawControl(QStyle::CE_PushButton, o);
  }
};

// A combo box that tells its parent when its list closes up (CBN_CLOSEUP).
class SystemCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void hidePopup() override {
    // Qt may call hidePopup when no list is showing. The state is read before the base call, since
    // afterwards the list is hidden in either case and the parent would be told of closings that
    // never took place.
    const bool shown = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (shown) NotifyParent(this, CBN_CLOSEUP);
  }
};

// A list box whose selection, moved by the keyboard (arrows, pages, Home, End, a typed
// letter), tells its parent as a click does (LBN_SELCHANGE); a selection set by the
// program tells nothing.
class SystemList : public QListView {
 public:
  using QListView::QListView;

 protected:
  // The current item and the selection are noted, the key is handled by the base class, and then
  // both are compared. A key that moves nothing, such as Home on the first item, therefore sends
  // no LBN_SELCHANGE.
  void keyPressEvent(QKeyEvent* e) override {
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    QListView::keyPressEvent(e);
    const bool moved = currentIndex() != current || (selectionModel() && selectionModel()->selection() != selection);
    if (moved)
      if (WndCore* c = Core(this); c && (c->style & LBS_NOTIFY)) NotifyParent(this, LBN_SELCHANGE);
  }
};

// The rows of an owner-drawn report list: its bound list object paints each whole row
// (at column 0; the other columns add nothing).
class OwnerDrawRows : public QStyledItemDelegate {
 public:
  explicit OwnerDrawRows(QTreeWidget* tree) : QStyledItemDelegate(tree), m_tree(tree) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    WndCore* c = Core(m_tree);
    auto* list = c ? dynamic_cast<CListCtrl*>(c->bound) : nullptr;
    // The delegate is installed on each report list and the style is read at paint time, so a list
    // without LVS_OWNERDRAWFIXED or without a bound CListCtrl gets Qt's normal painting.
    if (!list || !(c->style & LVS_OWNERDRAWFIXED)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    if (index.column() != 0) return;
    // The row starts at 0 and is as wide as the viewport, whatever the width of column 0, because
    // this one call paints the whole row.
    const QRect row(0, option.rect.top(), std::max(1, m_tree->viewport()->width()), std::max(1, option.rect.height()));
    // DrawItem expects coordinates of the whole control, while Qt paints in those of the viewport,
    // which starts below the header.
    const QPoint offset = m_tree->viewport()->geometry().topLeft();
    QImage image(row.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      CRasterDC dc(&image);
      dc.SetViewportOrg(-(row.left() + offset.x()), -(row.top() + offset.y()));
      QTreeWidgetItem* item = m_tree->topLevelItem(index.row());
      const bool focused = item && m_tree->currentItem() == item && m_tree->hasFocus();
      // QRect's right() and bottom() name the last pixel inside, while a RECT ends one past it;
      // hence the + 1 on both.
      DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(c->id), static_cast<UINT>(index.row()), ODA_DRAWENTIRE,
                         (item && item->isSelected() ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u), H(m_tree), &dc,
                         RECT{row.left() + offset.x(), row.top() + offset.y(), row.right() + 1 + offset.x(),
                              row.bottom() + 1 + offset.y()}};
      list->DrawItem(&dis);
    }
    painter->drawImage(row.topLeft(), image);
  }

 private:
  QTreeWidget* m_tree;
};

// Presses on the rows of a list that edits its labels go to the bound list object; a
// scroll first takes the focus to the list (ending an edit in place).
class ListPresses : public QObject {
 public:
  explicit ListPresses(QTreeWidget* tree) : QObject(tree), m_tree(tree) {}
  // Returning true keeps the event from the tree, so Qt neither selects nor emits itemClicked for
  // it: OnLButtonDown does both. Other buttons, other events and lists without LVS_EDITLABELS go
  // on to Qt untouched. A double click arrives as another OnLButtonDown.
  bool eventFilter(QObject*, QEvent* e) override {
    const bool release = e->type() == QEvent::MouseButtonRelease;
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick && !release) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    WndCore* c = Core(m_tree);
    auto* list = c ? dynamic_cast<CListCtrl*>(c->bound) : nullptr;
    if (!list || !(c->style & LVS_EDITLABELS) || m->button() != Qt::LeftButton) return false;
    // The filter sits on the viewport, but the list's methods take points of the whole control;
    // HitTest maps them back.
    const QPoint p = m_tree->viewport()->mapTo(m_tree, m->position().toPoint());
    // At a release the left button is already up, so MK_LBUTTON is not among the flags.
    UINT flags = release ? 0 : MK_LBUTTON;
    if (m->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    if (m->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    DeferredDeleteScope scope;
    if (release) list->OnLButtonUp(flags, CPoint(p.x(), p.y()));
    else list->OnLButtonDown(flags, CPoint(p.x(), p.y()));
    return true;
  }

 private:
  QTreeWidget* m_tree;
};
// A selection the user changes with the keyboard (arrows, Shift+arrows, Ctrl+A) tells the
// parent as a change of item state, as a click tells it NM_CLICK: the key is handled
// first, then the selection is compared with the one before it.
class ListKeys : public QObject {
 public:
  explicit ListKeys(QTreeWidget* tree) : QObject(tree), m_tree(tree) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    // The filter runs before the list sees the key. The capture takes the selection at that
    // moment, and the zero timer runs the comparison once the event loop is reached again, after
    // the key was handled. With m_tree as context the call is dropped if the list is destroyed in
    // between.
    QTimer::singleShot(0, m_tree, [t = m_tree, before = Selected(m_tree)] {
      if (Selected(t) != before) NotifyParentNm(t, LVN_ITEMCHANGED);
    });
    // The key must still reach the list, which makes the actual change.
    return false;
  }

 private:
  // Selected rows in ascending order, so two results can be compared directly as lists.
  static QList<int> Selected(QTreeWidget* t) {
    QList<int> rows;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      if (t->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
  }
  QTreeWidget* m_tree;
};
}  // namespace

// Class names are compared without regard to case. A null or unknown class gives a label, so the
// result is a widget in each case. Controls are placed, enabled and shown here according to the
// style, with WS_CHILD added.
QWidget* platform::ui::CreateControl(QWidget* parent, int id, const char* cls, const char* text, DWORD style,
                                     int x, int y, int cx, int cy) {
  const std::string k = cls ? cls : "STATIC";
  QWidget* w = nullptr;
  const char* kind = "STATIC";
  if (EqualNoCase(k, "BUTTON")) {
    kind = "BUTTON";
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
      auto* b = new QCheckBox(Q(text), parent);
      b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      w = b;
      QObject::connect(b, &QCheckBox::clicked, b, [b, type](bool) {
        if (type == BS_CHECKBOX || type == BS_3STATE) {  // not automatic: the program sets the state
          // Qt has already flipped the box when clicked arrives. Flipping it back with signals
          // blocked leaves a clear BS_CHECKBOX clear, and the parent then decides on BN_CLICKED.
          const QSignalBlocker block(b);
          b->toggle();
        }
        NotifyParent(b, BN_CLICKED);
      });
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      auto* b = (style & BS_PUSHLIKE) ? new PushLikeRadio(Q(text), parent) : new QRadioButton(Q(text), parent);
      // Only the automatic kind clears its neighbours. Qt applies this exclusion among the radio
      // buttons that have the same parent widget.
      b->setAutoExclusive(type == BS_AUTORADIOBUTTON);
      w = b;
      QObject::connect(b, &QRadioButton::clicked, b, [b](bool) { NotifyParent(b, BN_CLICKED); });
    } else if (type == BS_GROUPBOX) {
      w = new QGroupBox(Q(text), parent);
    } else if (type == BS_OWNERDRAW) {
      auto* b = new OwnerDrawButton(Q(text), parent);
      // In a QDialog push buttons are auto-default unless told otherwise, and would take over the
      // Enter key when they get the focus.
      b->setAutoDefault(false);
      w = b;
      QObject::connect(b, &QPushButton::clicked, b, [b](bool) { NotifyParent(b, BN_CLICKED); });
    } else {
      auto* b = new QPushButton(Q(text), parent);
      b->setAutoDefault(false);
      // With auto-default off, BS_DEFPUSHBUTTON alone marks the button that answers Enter.
      b->setDefault(type == BS_DEFPUSHBUTTON);
      w = b;
      QObject::connect(b, &QPushButton::clicked, b, [b](bool) { NotifyParent(b, BN_CLICKED); });
    }
  } else if (EqualNoCase(k, "EDIT")) {
    kind = "EDIT";
    if (style & ES_MULTILINE) {
      auto* e = new QPlainTextEdit(parent);
      // The text is set before textChanged is connected, so the initial text sends no EN_CHANGE.
      e->setPlainText(Q(text));
      e->setReadOnly(style & ES_READONLY);
      // Either horizontal scrolling style turns wrapping off; without both, lines wrap at the
      // width of the widget.
      e->setLineWrapMode((style & WS_HSCROLL) || (style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                           : QPlainTextEdit::WidgetWidth);
      // A program write (SetWindowText) marks the control while it runs: a multi-line
      // edit notifies only what the user types, as the system's does.
      QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
        if (!e->property(kProgramWriteProperty).toBool()) NotifyParent(e, EN_CHANGE);
      });
      w = e;
    } else {
      auto* e = new QLineEdit(Q(text), parent);
      e->setReadOnly(style & ES_READONLY);
      if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
      e->setMaxLength(32767);
      // Unlike the multi-line edit above, this sends EN_CHANGE for changes made by the program as
      // well, since textChanged is emitted for both.
      QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString&) { NotifyParent(e, EN_CHANGE); });
      w = e;
    }
  } else if (EqualNoCase(k, "LISTBOX")) {
    kind = "LISTBOX";
    auto* v = new SystemList(parent);
    // Taken once from the font at creation. The model hands it to the view as the row height, and
    // GetItemHeight reports it.
    const int rowHeight = QFontMetrics(v->font()).height() + 2;
    // The view does not own a model it is given. Being the model's parent, it deletes the model
    // with itself, and Toggle finds the control that way.
    v->setModel(new ListBoxModel(v, rowHeight));
    v->setUniformItemSizes(true);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // If both styles are set, LBS_EXTENDEDSEL wins. ApplyStyle repeats this choice and has to
    // agree with it.
    v->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                        : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                    : QAbstractItemView::SingleSelection);
    QObject::connect(v, &QListView::clicked, v, [v](const QModelIndex&) {
      // The style is read at the time of the click, so a later change of LBS_NOTIFY takes effect
      // without connecting anew.
      if (WndCore* c = Core(v); c && (c->style & LBS_NOTIFY)) NotifyParent(v, LBN_SELCHANGE);
    });
    QObject::connect(v, &QListView::doubleClicked, v, [v](const QModelIndex&) {
      if (WndCore* c = Core(v); c && (c->style & LBS_NOTIFY)) NotifyParent(v, LBN_DBLCLK);
    });
    w = v;
  } else if (EqualNoCase(k, "COMBOBOX")) {
    kind = "COMBOBOX";
    auto* c = new SystemCombo(parent);
    // The two lowest style bits hold the kind of combo box. Only CBS_DROPDOWNLIST has no edit
    // field, so later methods test isEditable() or lineEdit().
    c->setEditable((style & 3) != CBS_DROPDOWNLIST);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (c->lineEdit()) {
      // The system's combo boxes neither complete typed text nor pick an item on Enter.
      c->setCompleter(nullptr);
      QObject::disconnect(c->lineEdit(), &QLineEdit::returnPressed, c, nullptr);
      c->lineEdit()->setMaxLength(32767);
      QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                       [c](const QString&) { NotifyParent(c, CBN_EDITCHANGE); });
    }
    // activated comes only from a choice by the user, or from an explicit emit, and not from
    // setCurrentIndex. It also comes when the same item is chosen again. The parent gets
    // CBN_SELCHANGE before CBN_SELENDOK.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [c](int) {
      NotifyParent(c, CBN_SELCHANGE);
      NotifyParent(c, CBN_SELENDOK);
    });
    w = c;
    if ((style & 3) == CBS_SIMPLE) {
      // A simple combo: its edit field, and its list always shown below it.
      auto* list = new QListView(parent);
      // The visible list shares the model of the combo box, so items added or removed later show
      // in both.
      list->setModel(c->model());
      list->setEditTriggers(QAbstractItemView::NoEditTriggers);
      list->setFocusPolicy(Qt::NoFocus);
      // The height is split between the two widgets: with cy 100 and a field of 24, the list
      // starts at y + 24 and is 76 high.
      const int field = std::min(cy, c->sizeHint().height());
      list->setGeometry(x, y + field, cx, std::max(0, cy - field));
      list->setVisible(style & WS_VISIBLE);
      QObject::connect(list, &QListView::clicked, c, [c](const QModelIndex& i) {
        // The item is made current first, so that a handler of the notifications sent through
        // activated already reads the new selection.
        c->setCurrentIndex(i.row());
        emit c->activated(i.row());
      });
      QObject::connect(c, qOverload<int>(&QComboBox::currentIndexChanged), list,
                       [c, list](int row) { list->setCurrentIndex(c->model()->index(row, 0)); });
      // Only the combo box gets a WndCore; the list is a plain neighbour under the same parent.
      // The simple combo is finished here because the geometry was divided above.
      new WndCore(w, id, kind, style | WS_CHILD);
      w->setGeometry(x, y, cx, field);
      w->setEnabled(!(style & WS_DISABLED));
      w->setVisible(style & WS_VISIBLE);
      return w;
    }
  } else if (EqualNoCase(k, "msctls_trackbar32")) {
    kind = "msctls_trackbar32";
    w = CreateTrackBar(parent, style);
  } else if (EqualNoCase(k, "SysListView32")) {
    kind = "SysListView32";
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setColumnCount(1);
    t->setHeaderHidden(style & LVS_NOCOLUMNHEADER);
    // The tree cannot stand for a list with no columns, since it already starts with one. This
    // property holds the number inserted through InsertColumn and is what GetColumnCount returns.
    t->setProperty("korrin_columns", 0);
    t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(t, &QTreeWidget::itemClicked, t, [t](QTreeWidgetItem*, int) { NotifyParentNm(t, NM_CLICK); });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t,
                     [t](QTreeWidgetItem*, int) { NotifyParentNm(t, NM_DBLCLK); });
    t->setItemDelegate(new OwnerDrawRows(t));
    // Mouse events arrive at the viewport and key events at the tree itself, so the two filters
    // are installed on different objects.
    t->viewport()->installEventFilter(new ListPresses(t));
    t->installEventFilter(new ListKeys(t));
    // actionTriggered comes from actions on the scroll bar and not from setValue, so the program's
    // own Scroll leaves the focus where it is.
    for (QScrollBar* bar : {t->verticalScrollBar(), t->horizontalScrollBar()})
      QObject::connect(bar, &QScrollBar::actionTriggered, t, [t](int) {
        if (WndCore* c = Core(t); c && (c->style & LVS_EDITLABELS)) t->setFocus();
      });
    w = t;
  } else {
    auto* l = new QLabel(Q(text), parent);
    l->setAlignment((style & 3) == SS_CENTER ? Qt::AlignHCenter : (style & 3) == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    w = l;
  }
  new WndCore(w, id, kind, style | WS_CHILD);
  // A drop-down combo's template height is that of its dropped list; the box itself is
  // one field high.
  if (auto* combo = qobject_cast<QComboBox*>(w)) cy = std::min(cy, combo->sizeHint().height());
  w->setGeometry(x, y, cx, cy);
  w->setEnabled(!(style & WS_DISABLED));
  w->setVisible(style & WS_VISIBLE);
  return w;
}

// c->style already holds the new bits and old the earlier ones, so s ^ old has a bit set where
// something changed. Changes with side effects, such as showing or switching the selection mode,
// are limited to those bits.
void platform::ui::ApplyStyle(WndCore* c, DWORD old) {
  const DWORD s = c->style;
  if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setReadOnly(s & ES_READONLY);
  if (auto* e = qobject_cast<QPlainTextEdit*>(c->widget)) e->setReadOnly(s & ES_READONLY);
  if (auto* t = qobject_cast<QTreeWidget*>(c->widget)) {
    if ((s ^ old) & LVS_SINGLESEL) {
      t->setSelectionMode((s & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
      if (s & LVS_SINGLESEL) {  // keep only the first selected item
        const int first = t->indexOfTopLevelItem(t->selectedItems().isEmpty() ? nullptr : t->selectedItems().front());
        bool seen = false;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
          QTreeWidgetItem* it = t->topLevelItem(i);
          if (it->isSelected()) {
            if (seen || i != first) it->setSelected(false);
            seen = true;
          }
        }
      }
    }
    t->setHeaderHidden(s & LVS_NOCOLUMNHEADER);
  }
  if (auto* v = qobject_cast<QListView*>(c->widget))
    v->setSelectionMode((s & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                        : (s & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                : QAbstractItemView::SingleSelection);
  if ((s ^ old) & WS_VISIBLE) c->widget->setVisible(s & WS_VISIBLE);
  // A top-level window's minimise box (the bit means WS_GROUP on a control).
  if (c->widget->isWindow() && ((s ^ old) & WS_MINIMIZEBOX)) {
    const bool shown = c->widget->isVisible();
    c->widget->setWindowFlag(Qt::WindowMinimizeButtonHint, (s & WS_MINIMIZEBOX) != 0);
    if (shown) c->widget->show();  // changing the flags hides a window
  }
}

// ---------------------------------------------------------------------------------------
// Buttons, statics

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

int CButton::GetCheck() const {
  // The check box is tested first, and for the partial state first of all, because isChecked() is
  // also true for a partly checked box.
  if (auto* cb = qobject_cast<QCheckBox*>(W(m_hWnd)))
    return cb->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : (cb->isChecked() ? BST_CHECKED : BST_UNCHECKED);
  if (auto* b = qobject_cast<QAbstractButton*>(W(m_hWnd))) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

// Signals are blocked so that a state set by the program is not taken for a change by the user.
// For BST_INDETERMINATE the box is made three-state first; for the rest, any value but BST_CHECKED
// clears it.
void CButton::SetCheck(int check) {
  if (auto* cb = qobject_cast<QCheckBox*>(W(m_hWnd))) {
    const QSignalBlocker block(cb);
    if (check == BST_INDETERMINATE) {
      cb->setTristate(true);
      cb->setCheckState(Qt::PartiallyChecked);
    } else {
      cb->setChecked(check == BST_CHECKED);
    }
  } else if (auto* b = qobject_cast<QAbstractButton*>(W(m_hWnd))) {
    const QSignalBlocker block(b);
    b->setChecked(check == BST_CHECKED);
  }
}

// Runs the whole click, so the state changes and the parent gets BN_CLICKED as from the mouse. A
// disabled button ignores it.
void CButton::Click() {
  if (auto* b = qobject_cast<QAbstractButton*>(W(m_hWnd))) b->click();
}

// ---------------------------------------------------------------------------------------
// Edits

IMPLEMENT_DYNAMIC(CEdit, CWnd)

void CEdit::SetSel(int start, int end, BOOL) {
  if (auto* e = qobject_cast<QLineEdit*>(W(m_hWnd))) {
    const int n = static_cast<int>(e->text().size());
    if (start < 0) {  // -1 removes the selection
      e->deselect();
      return;
    }
    // A negative end means the end of the text: for "hello", SetSel(1, -1) selects from 1 with
    // length 4, and SetSel(0, -1) selects everything.
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    e->setSelection(start, end - start);
    // A reversed range is turned round: SetSel(4, 1) selects from 1 with length 3.
    if (end < start) e->setSelection(end, start - end);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(W(m_hWnd))) {
    const QString t = pe->toPlainText();
    QTextCursor c = pe->textCursor();
    if (start < 0) {
      c.clearSelection();
    } else {
      // Callers count in Windows positions, so both ends are converted against the current text.
      // The anchor goes to start and the caret to end.
      const int a = to_qt_pos(t, start);
      const int b = end < 0 ? static_cast<int>(t.size()) : to_qt_pos(t, end);
      c.setPosition(a);
      c.setPosition(b, QTextCursor::KeepAnchor);
    }
    // textCursor() returned a copy, so nothing changes in the edit until the cursor is set back.
    pe->setTextCursor(c);
  }
}

// Without a selection both values are the caret position; without an edit widget both are 0. For a
// multi-line edit they are Windows positions, so they can be passed back to SetSel.
void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (auto* e = qobject_cast<QLineEdit*>(W(m_hWnd))) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = start + static_cast<int>(e->selectedText().size());
    } else {
      start = end = e->cursorPosition();
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(W(m_hWnd))) {
    const QString t = pe->toPlainText();
    const QTextCursor c = pe->textCursor();
    start = to_win_pos(t, c.selectionStart());
    end = to_win_pos(t, c.selectionEnd());
  }
}

DWORD CEdit::GetSel() const {
  int a, b;
  GetSel(a, b);
  // Start goes into the low 16 bits and end into the high 16: a selection from 2 to 5 gives
  // 0x00050002. Positions above 65535 do not fit, so long texts need the form with two references.
  return static_cast<DWORD>((a & 0xFFFF) | ((b & 0xFFFF) << 16));
}

// Both widgets replace the selected text, or insert at the caret when nothing is selected.
void CEdit::ReplaceSel(const char* text, BOOL) {
  if (auto* e = qobject_cast<QLineEdit*>(W(m_hWnd))) {
    e->insert(Q(text));
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(W(m_hWnd))) {
    QString v = Q(text);
    // The document keeps a line end as a single '\n', the form that to_qt_pos and to_win_pos count
    // as two.
    v.replace("\r\n", "\n");
    QTextCursor c = pe->textCursor();
    c.insertText(v);
    pe->setTextCursor(c);
  }
}

// Returns TRUE whatever ModifyStyle returns. The widget's own read-only state is set from
// ES_READONLY in ApplyStyle.
BOOL CEdit::SetReadOnly(BOOL readOnly) { return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0) || TRUE; }

void CEdit::SetLimitText(UINT max) {
  // 0 asks for the largest limit, 32767, and larger values are cut down to it. A multi-line edit
  // ignores the call.
  if (auto* e = qobject_cast<QLineEdit*>(W(m_hWnd))) e->setMaxLength(max == 0 ? 32767 : static_cast<int>(std::min(max, 32767u)));
}

UINT CEdit::GetLimitText() const {
  if (auto* e = qobject_cast<QLineEdit*>(W(m_hWnd))) return static_cast<UINT>(e->maxLength());
  return 0x7FFFFFFE;
}

int CEdit::GetLineCount() const {
  // Counts the lines as the text divides them; a long line that wraps on the screen still counts
  // as one.
  if (auto* pe = qobject_cast<QPlainTextEdit*>(W(m_hWnd))) return pe->document()->blockCount();
  return m_hWnd ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// List boxes

IMPLEMENT_DYNAMIC(CListBox, CWnd)

int CListBox::AddString(const char* text) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m) return LB_ERR;
  std::string t(text ? text : "");
  int index = static_cast<int>(m->items.size());
  // In a sorted list the text goes after the items that compare equal to it. The binary search
  // needs the items to be in this order already, whereas InsertString puts text wherever it is
  // told.
  if (GetStyle() & LBS_SORT) {
    auto it = std::upper_bound(m->items.begin(), m->items.end(), t, [](const std::string& a, const ListBoxModel::Item& b) {
      return CollateNoCase(a, b.text) < 0;
    });
    index = static_cast<int>(it - m->items.begin());
  }
  return m->Insert(index, std::move(t));
}

int CListBox::InsertString(int index, const char* text) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m) return LB_ERR;
  const int n = static_cast<int>(m->items.size());
  // -1 appends. The text is put at the given place even in a list with LBS_SORT.
  if (index == -1) index = n;
  if (index < 0 || index > n) return LB_ERR;
  return m->Insert(index, text ? text : "");
}

// Returns the number of items left. As the index is unsigned, a -1 becomes a huge number and is
// refused.
int CListBox::DeleteString(UINT index) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index >= m->items.size()) return LB_ERR;
  QListView* v = list_view(m_hWnd);
  std::vector<int> selected;
  // Noted before the removal, with later rows moved up by one: with rows 1 and 4 selected,
  // deleting row 2 leaves 1 and 3 to select again.
  for (const QModelIndex& i : v->selectionModel()->selectedRows())
    if (i.row() != static_cast<int>(index)) selected.push_back(i.row() > static_cast<int>(index) ? i.row() - 1 : i.row());
  m->Remove(static_cast<int>(index));
  // the selection stays on the same items; a deleted selected item leaves none
  v->selectionModel()->clearSelection();
  for (int r : selected) select_rows(v, r, true, false);
  return static_cast<int>(m->items.size());
}

void CListBox::ResetContent() {
  if (ListBoxModel* m = list_model(m_hWnd)) m->Clear();
}

int CListBox::GetCount() const {
  ListBoxModel* m = list_model(m_hWnd);
  return m ? static_cast<int>(m->items.size()) : LB_ERR;
}

int CListBox::GetText(int index, CString& text) const {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return LB_ERR;
  text = m->items[static_cast<size_t>(index)].text;
  return text.GetLength();
}

int CListBox::GetTextLen(int index) const {
  CString t;
  return GetText(index, t);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return LB_ERR;
  m->items[static_cast<size_t>(index)].data = data;
  return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  ListBoxModel* m = list_model(m_hWnd);
  // This value is the same as that of an item whose data equals LB_ERR, so a caller that stores
  // such data must check the index itself.
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return static_cast<DWORD_PTR>(LB_ERR);
  return m->items[static_cast<size_t>(index)].data;
}

int CListBox::GetCurSel() const {
  QListView* v = list_view(m_hWnd);
  // A list with multiple selection has no single current selection; its callers use GetSel or
  // GetSelItems.
  if (!v || multi_list(m_hWnd)) return LB_ERR;
  const QModelIndexList sel = v->selectionModel()->selectedRows();
  return sel.isEmpty() ? LB_ERR : sel.front().row();
}

// Sends no notification. -1 removes the selection and returns LB_ERR just as a failure does, and
// an index out of range also removes it.
int CListBox::SetCurSel(int index) {
  QListView* v = list_view(m_hWnd);
  if (!v || multi_list(m_hWnd)) return LB_ERR;
  if (index < -1 || index >= GetCount()) {
    select_rows(v, -1, false, true);
    return LB_ERR;
  }
  select_rows(v, index, true, true);
  if (index >= 0) v->scrollTo(v->model()->index(index, 0));
  return index < 0 ? LB_ERR : index;
}

int CListBox::GetSel(int index) const {
  QListView* v = list_view(m_hWnd);
  if (!v || index < 0 || index >= GetCount()) return LB_ERR;
  return v->selectionModel()->isRowSelected(index, QModelIndex()) ? 1 : 0;
}

// Meant for lists with multiple selection only. Other rows keep their state, and -1 applies the
// change to all rows.
int CListBox::SetSel(int index, BOOL select) {
  QListView* v = list_view(m_hWnd);
  if (!v || !multi_list(m_hWnd)) return LB_ERR;
  if (index == -1) {
    for (int i = 0; i < GetCount(); ++i) select_rows(v, i, select, false);
    return 0;
  }
  if (index < 0 || index >= GetCount()) return LB_ERR;
  select_rows(v, index, select, false);
  return 0;
}

int CListBox::GetSelCount() const {
  QListView* v = list_view(m_hWnd);
  if (!v || !multi_list(m_hWnd)) return LB_ERR;
  return static_cast<int>(v->selectionModel()->selectedRows().size());
}

int CListBox::GetSelItems(int max, int* indices) const {
  QListView* v = list_view(m_hWnd);
  if (!v || !multi_list(m_hWnd) || !indices) return LB_ERR;
  std::vector<int> rows;
  for (const QModelIndex& i : v->selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model gives the rows in no promised order. Sorting first means that when max is
  // smaller than the selection, the topmost rows are returned.
  std::sort(rows.begin(), rows.end());
  const int n = std::min<int>(max, static_cast<int>(rows.size()));
  std::copy(rows.begin(), rows.begin() + n, indices);
  return n;
}

int CListBox::FindString(int startAfter, const char* prefix) const {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m) return LB_ERR;
  const std::string p(prefix ? prefix : "");
  const int r = wrap_search(static_cast<int>(m->items.size()), startAfter,
                            [&](int i) { return PrefixNoCase(m->items[static_cast<size_t>(i)].text, p); });
  return r < 0 ? LB_ERR : r;
}

int CListBox::FindStringExact(int startAfter, const char* text) const {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m) return LB_ERR;
  const std::string p(text ? text : "");
  const int r = wrap_search(static_cast<int>(m->items.size()), startAfter,
                            [&](int i) { return EqualNoCase(m->items[static_cast<size_t>(i)].text, p); });
  return r < 0 ? LB_ERR : r;
}

// In a list with multiple selection SetCurSel changes nothing, so the index found is returned
// without a selection.
int CListBox::SelectString(int startAfter, const char* prefix) {
  const int i = FindString(startAfter, prefix);
  if (i >= 0) SetCurSel(i);
  return i;
}

void platform::ui::ApplyPendingTop(QWidget* w) {
  auto* v = qobject_cast<QListView*>(w);
  // Any widget may be passed in; only a list view with our own model goes further.
  auto* m = v ? dynamic_cast<ListBoxModel*>(v->model()) : nullptr;
  if (!m) return;
  // Reset before the early return, or a call that finds nothing to do would keep SetTopIndex from
  // ever queuing another.
  m->applyQueued = false;
  if (m->pendingTop < 0) return;
  const int top = m->pendingTop;
  // Cleared before scrolling, so that a call made while the view lays itself out finds no work
  // left.
  m->pendingTop = -1;
  // The list may have become shorter since SetTopIndex accepted the row, so the row is checked
  // again.
  if (top < static_cast<int>(m->items.size())) v->scrollTo(m->index(top), QAbstractItemView::PositionAtTop);
}

int CListBox::GetTopIndex() const {
  QListView* v = list_view(m_hWnd);
  if (!v) return LB_ERR;
  // A scroll still waiting counts as done: after SetTopIndex(40) this returns 40 at once, though
  // the view has not moved yet.
  if (ListBoxModel* m = list_model(m_hWnd); m && m->pendingTop >= 0) return m->pendingTop;
  const QModelIndex i = v->indexAt(QPoint(1, 1));
  return i.isValid() ? i.row() : 0;
}

int CListBox::SetTopIndex(int index) {
  QListView* v = list_view(m_hWnd);
  if (!v || index < 0 || index >= GetCount()) return LB_ERR;
  ListBoxModel* m = list_model(m_hWnd);
  // The latest request replaces an earlier one, so after many calls in a row the list scrolls
  // once, to the last row asked for.
  m->pendingTop = index;
  if (!m->applyQueued) {
    m->applyQueued = true;
    // Runs when the event loop is next reached. With the view as context, the call is dropped if
    // the list is destroyed before that.
    QMetaObject::invokeMethod(v, [v] { platform::ui::ApplyPendingTop(v); }, Qt::QueuedConnection);
  }
  return 0;
}

int CListBox::GetItemHeight(int) const {
  ListBoxModel* m = list_model(m_hWnd);
  return m ? m->m_rowHeight : LB_ERR;
}

void CListBox::SetItemLimit(int limit) {
  // A negative limit becomes 0, with which no further item is accepted.
  if (ListBoxModel* m = list_model(m_hWnd)) m->limit = limit < 0 ? 0 : limit;
}

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

void CCheckListBox::ShowBoxes() const {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m) return;
  const bool three = m_nStyle == BS_3STATE || m_nStyle == BS_AUTO3STATE;
  const bool automatic = m_nStyle == BS_AUTOCHECKBOX || m_nStyle == BS_AUTO3STATE;
  // SetCheckMode reports all rows as changed. Since SetCheck and GetCheck come through here for
  // each item, a mode already in place must cost nothing.
  if (m->checkable && m->threeState == three && m->autoCheck == automatic) return;
  m->SetCheckMode(three, automatic);
}

// The style is kept in m_nStyle even when there is no widget yet. ShowBoxes then does nothing, and
// the next check call applies it.
void CCheckListBox::SetCheckStyle(UINT style) {
  if (style != BS_CHECKBOX && style != BS_AUTOCHECKBOX && style != BS_3STATE && style != BS_AUTO3STATE) return;
  m_nStyle = style;
  ShowBoxes();
}

int CCheckListBox::SetCheck(int index, int check) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return LB_ERR;
  const bool three = m_nStyle == BS_3STATE || m_nStyle == BS_AUTO3STATE;
  // Two-state boxes take 0 and 1, three-state boxes also 2; anything else is refused before the
  // list is touched.
  if (check < 0 || check > (three ? 2 : 1)) return LB_ERR;
  ShowBoxes();
  m->items[static_cast<size_t>(index)].check = check;
  // Only redraws the row. The parent gets no CLBN_CHKCHANGE, which is sent by Toggle for the
  // user's changes.
  m->Changed(index);
  return 0;
}

int CCheckListBox::GetCheck(int index) const {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return LB_ERR;
  ShowBoxes();
  return m->items[static_cast<size_t>(index)].check;
}

// Ends in the same Toggle as a click on the box, with the same notification.
void CCheckListBox::UserToggle(int index) {
  ListBoxModel* m = list_model(m_hWnd);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  ShowBoxes();
  m->Toggle(index);
}

// ---------------------------------------------------------------------------------------
// Combo boxes

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::AddString(const char* text) {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  const std::string t(text ? text : "");
  int index = c->count();
  if (GetStyle() & CBS_SORT) {
    int lo = 0, hi = c->count();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      // With a, c, e in the list and another c to add, mid 1 compares equal and moves lo to 2,
      // then mid 2 moves hi to 2: the new item goes after its equal.
      if (CollateNoCase(t, S(c->itemText(mid))) < 0) hi = mid; else lo = mid + 1;
    }
    index = lo;
  }
  // Inserting into an empty combo box makes Qt select the new item. Signals stay blocked until
  // keep_selection has undone that.
  const QSignalBlocker block(c);
  const QString keep = c->isEditable() ? c->currentText() : QString();
  const int sel = c->currentIndex();
  c->insertItem(index, Q(t.c_str()), QVariant::fromValue<qulonglong>(0));
  // An item at or above the selected one pushes it down: with row 2 selected, inserting at 1 makes
  // it 3, and inserting at 3 leaves it 2.
  keep_selection(c, sel < 0 ? -1 : (sel >= index ? sel + 1 : sel), keep);
  return index;
}

int CComboBox::InsertString(int index, const char* text) {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  if (index == -1) index = c->count();
  if (index < 0 || index > c->count()) return CB_ERR;
  const QSignalBlocker block(c);
  const QString keep = c->isEditable() ? c->currentText() : QString();
  const int sel = c->currentIndex();
  // Item data starts as 0 and is held as a qulonglong, the type that SetItemData stores and
  // GetItemData reads.
  c->insertItem(index, Q(text), QVariant::fromValue<qulonglong>(0));
  keep_selection(c, sel < 0 ? -1 : (sel >= index ? sel + 1 : sel), keep);
  return index;
}

int CComboBox::DeleteString(UINT index) {
  QComboBox* c = combo(m_hWnd);
  if (!c || static_cast<int>(index) >= c->count()) return CB_ERR;
  const QSignalBlocker block(c);
  // Both are read before the removal, because Qt moves on to a neighbouring item, with its text,
  // when the current one goes.
  const int sel = c->currentIndex();
  const QString keep = c->currentText();
  c->removeItem(static_cast<int>(index));
  // the system leaves no selection when the selected item goes, and keeps the edit text
  if (sel == static_cast<int>(index)) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(keep);
  }
  return c->count();
}

void CComboBox::ResetContent() {
  if (QComboBox* c = combo(m_hWnd)) {
    const QSignalBlocker block(c);
    c->clear();
    // The edit field goes with the items, unlike in DeleteString, which keeps its text.
    if (c->isEditable()) c->setEditText(QString());
  }
}

int CComboBox::GetCount() const {
  QComboBox* c = combo(m_hWnd);
  return c ? c->count() : CB_ERR;
}

int CComboBox::GetLBText(int index, CString& text) const {
  QComboBox* c = combo(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  text = S(c->itemText(index));
  return text.GetLength();
}

int CComboBox::GetLBTextLen(int index) const {
  CString t;
  return GetLBText(index, t);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  QComboBox* c = combo(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  c->setItemData(index, QVariant::fromValue<qulonglong>(data));
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  QComboBox* c = combo(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
  return static_cast<DWORD_PTR>(c->itemData(index).toULongLong());
}

int CComboBox::GetCurSel() const {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  // Text typed into the edit field of a drop-down combo ends the selection, as the
  // system's combo boxes do: the field no longer shows the item.
  const int i = c->currentIndex();
  // With "Red" chosen and "Redx" then typed, Qt still has the old index while this reports CB_ERR.
  if (i >= 0 && c->isEditable() && c->currentText() != c->itemText(i)) return CB_ERR;
  return i;
}

int CComboBox::SetCurSel(int index) {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  const QSignalBlocker block(c);
  if (index < 0 || index >= c->count()) {
    // An index out of range, -1 included, removes the selection and empties the edit field, and
    // the result is CB_ERR.
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
    return CB_ERR;
  }
  c->setCurrentIndex(index);
  // Typed text may differ from the item. GetCurSel reports an index only while field and item
  // agree.
  if (c->isEditable() && c->currentText() != c->itemText(index)) c->setEditText(c->itemText(index));
  return index;
}

int CComboBox::FindString(int startAfter, const char* prefix) const {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  const std::string p(prefix ? prefix : "");
  const int r = wrap_search(c->count(), startAfter, [&](int i) { return PrefixNoCase(S(c->itemText(i)), p); });
  return r < 0 ? CB_ERR : r;
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
  QComboBox* c = combo(m_hWnd);
  if (!c) return CB_ERR;
  const std::string p(text ? text : "");
  const int r = wrap_search(c->count(), startAfter, [&](int i) { return EqualNoCase(S(c->itemText(i)), p); });
  return r < 0 ? CB_ERR : r;
}

int CComboBox::SelectString(int startAfter, const char* prefix) {
  const int i = FindString(startAfter, prefix);
  if (i >= 0) SetCurSel(i);
  return i;
}

BOOL CComboBox::LimitText(int max) {
  QComboBox* c = combo(m_hWnd);
  // A drop-down list has no edit field and so no limit to set. 0 or less asks for the largest
  // limit.
  if (!c || !c->lineEdit()) return FALSE;
  c->lineEdit()->setMaxLength(max <= 0 ? 32767 : max);
  return TRUE;
}

BOOL CComboBox::SetEditSel(int start, int end) {
  QComboBox* c = combo(m_hWnd);
  if (!c || !c->lineEdit()) return FALSE;
  const int n = static_cast<int>(c->lineEdit()->text().size());
  if (start < 0) {
    c->lineEdit()->deselect();
    return TRUE;
  }
  if (end < 0 || end > n) end = n;
  // For "abcdef", (0, -1) becomes start 0 and length 6. A start beyond the text is cut to its end.
  c->lineEdit()->setSelection(std::min(start, n), end - std::min(start, n));
  return TRUE;
}

void CComboBox::Clear() {
  QComboBox* c = combo(m_hWnd);
  if (c && c->lineEdit()) c->lineEdit()->del();
}

void CComboBox::SetWindowText(const char* text) {
  QComboBox* c = combo(m_hWnd);
  if (!c) return;
  const QSignalBlocker block(c);
  const QString t = Q(text);
  if (!c->isEditable()) {  // a drop-down list shows only its items
    // The text must match an item exactly, apart from case. Without a match the selection stays as
    // it was.
    const int i = FindStringExact(-1, text);
    if (i >= 0) c->setCurrentIndex(i);
    return;
  }
  if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == t) return;
  // In this order, because leaving the current item empties the edit field; the text set before
  // would be lost.
  c->setCurrentIndex(-1);
  c->setEditText(t);
}

void CComboBox::GetWindowText(CString& text) const {
  QComboBox* c = combo(m_hWnd);
  text.Empty();
  if (!c) return;
  if (c->isEditable())
    text = S(c->currentText());
  else if (c->currentIndex() >= 0)
    text = S(c->itemText(c->currentIndex()));
}

// Acts as the user's choice from the list. SetCurSel works with signals blocked, so activated is
// emitted by hand and leads to CBN_SELCHANGE and CBN_SELENDOK.
void CComboBox::UserSelect(int index) {
  QComboBox* c = combo(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return;
  SetCurSel(index);
  emit c->activated(index);
}

void CComboBox::UserType(const char* text) {
  QComboBox* c = combo(m_hWnd);
  if (!c || !c->lineEdit()) return;
  {
    const QSignalBlocker block(c);
    // Typed text belongs to no item. The index is dropped before the text is set, since dropping
    // it clears the field.
    c->setCurrentIndex(-1);
  }
  c->lineEdit()->setText(Q(text));
  // setText does not emit textEdited, which Qt keeps for real typing, so it is emitted here to
  // send CBN_EDITCHANGE.
  emit c->lineEdit()->textEdited(Q(text));
}

// ---------------------------------------------------------------------------------------
// List controls (report view)

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width, int) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return -1;
  int n = t->property("korrin_columns").toInt();
  if (col < 0) return -1;
  // A position past the last column means the end, so the index returned can differ from the one
  // asked for.
  if (col > n) col = n;
  // The first column uses the one the tree was created with; only later ones widen it.
  if (n > 0) t->setColumnCount(n + 1);
  QTreeWidgetItem* h = t->headerItem();
  // Headings move right from the end, so none is overwritten before it is copied: inserting at 1
  // into A, B, C moves C to 3 and B to 2, then position 1 is free.
  for (int i = n; i > col; --i) h->setText(i, h->text(i - 1));
  h->setText(col, Q(heading));
  h->setTextAlignment(col, format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
  t->setProperty("korrin_columns", n + 1);
  if (width >= 0) t->setColumnWidth(col, width);
  return col;
}

BOOL CListCtrl::DeleteColumn(int col) {
  QTreeWidget* t = tree(m_hWnd);
  const int n = t ? t->property("korrin_columns").toInt() : 0;
  if (!t || col < 0 || col >= n) return FALSE;
  QTreeWidgetItem* h = t->headerItem();
  for (int i = col; i + 1 < n; ++i) h->setText(i, h->text(i + 1));
  // The tree keeps one column even when the last is deleted; only the property then drops to 0.
  if (n > 1) t->setColumnCount(n - 1);
  t->setProperty("korrin_columns", n - 1);
  return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int col, int width) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || col < 0) return FALSE;
  t->setColumnWidth(col, width);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
  QTreeWidget* t = tree(m_hWnd);
  return t ? t->columnWidth(col) : 0;
}

int CListCtrl::InsertItem(int index, const char* text) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return -1;
  const int n = t->topLevelItemCount();
  const DWORD style = GetStyle();
  const std::string s(text ? text : "");
  // In a sorted list the index passed in is ignored, so callers must go on with the one returned.
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool asc = style & LVS_SORTASCENDING;
    int lo = 0, hi = n;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const int c = CollateNoCase(s, S(t->topLevelItem(mid)->text(0)));
      // Equal texts go after the ones already there in both directions. Descending, with c and a
      // in the list, b is larger than a and smaller than c and lands at 1.
      if (asc ? c < 0 : c > 0) hi = mid; else lo = mid + 1;
    }
    index = lo;
  } else {
    // A negative index puts the item first, and one past the end appends it.
    index = std::clamp(index, 0, n);
  }
  auto* item = new QTreeWidgetItem();
  item->setText(0, Q(s.c_str()));
  // Each item keeps its extra values in column 0: the program's data under UserRole, the state
  // bits Qt does not know under UserRole + 1, and the image number under UserRole + 2.
  item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(0));
  // This silences the widget's own signals only. Its model is a separate object, so the view still
  // learns of the new row.
  const QSignalBlocker block(t);
  t->insertTopLevelItem(index, item);
  return index;
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount() || subItem < 0) return FALSE;
  // Text for a column not yet inserted widens the tree, but GetColumnCount still reports only the
  // inserted columns.
  if (subItem >= t->columnCount()) t->setColumnCount(subItem + 1);
  t->topLevelItem(index)->setText(subItem, Q(text));
  return TRUE;
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount() || subItem < 0) return CString();
  return S(t->topLevelItem(index)->text(subItem));
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return FALSE;
  t->topLevelItem(index)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return 0;
  return static_cast<DWORD_PTR>(t->topLevelItem(index)->data(0, Qt::UserRole).toULongLong());
}

BOOL CListCtrl::DeleteItem(int index) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return FALSE;
  const QSignalBlocker block(t);
  // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
  delete t->takeTopLevelItem(index);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  const QSignalBlocker block(t);
  t->clear();
  return TRUE;
}

int CListCtrl::GetItemCount() const {
  QTreeWidget* t = tree(m_hWnd);
  return t ? t->topLevelItemCount() : 0;
}

int CListCtrl::GetSelectedCount() const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return 0;
  int n = 0;
  for (int i = 0; i < t->topLevelItemCount(); ++i) n += t->topLevelItem(i)->isSelected() ? 1 : 0;
  return n;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return -1;
  // The search begins after start, so passing the last result back in walks through the matches
  // until -1. A negative start begins at the first row, and when both flags are given an item has
  // to meet both.
  for (int i = start < 0 ? 0 : start + 1; i < t->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = t->topLevelItem(i);
    if ((flags & LVNI_SELECTED) && !it->isSelected()) continue;
    if ((flags & LVNI_FOCUSED) && t->currentItem() != it) continue;
    return i;
  }
  return -1;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return 0;
  // The state comes from two places: these bits are stored with the item by SetItemState, while
  // selection and focus are read from the tree so that changes by the user are included.
  UINT s = t->topLevelItem(index)->data(0, Qt::UserRole + 1).toUInt() &
           (LVIS_STATEIMAGEMASK | LVIS_OVERLAYMASK | LVIS_DROPHILITED | LVIS_CUT);
  if (t->topLevelItem(index)->isSelected()) s |= LVIS_SELECTED;
  if (t->currentItem() == t->topLevelItem(index)) s |= LVIS_FOCUSED;
  return s & mask;
}

int CListCtrl::InsertItem(UINT mask, int index, const char* text, UINT state, UINT stateMask, int image, LPARAM param) {
  // In a sorted list the item may land elsewhere than at index, so everything below uses the
  // position returned.
  const int at = InsertItem(index, (mask & LVIF_TEXT) ? text : "");
  QTreeWidget* t = tree(m_hWnd);
  if (at < 0 || !t) return at;
  QTreeWidgetItem* it = t->topLevelItem(at);
  if (mask & LVIF_IMAGE) it->setData(0, Qt::UserRole + 2, image);
  if (mask & LVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(param)));
  if (mask & LVIF_STATE) SetItemState(at, state, stateMask);
  return at;
}

BOOL CListCtrl::SetTextColor(COLORREF color) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
  // Kept as given, so that GetTextColor can return the very same value; until a colour is set it
  // returns black.
  t->setProperty("korrin_text_color", static_cast<uint>(color));
  QPalette pal = t->palette();
  pal.setColor(QPalette::Text, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  t->setPalette(pal);
  return TRUE;
}

// Only sends the message on; the palette of the tree stays as it is.
BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  if (!tree(m_hWnd)) return FALSE;
  SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color));
  return TRUE;
}

BOOL CListCtrl::SetBkColor(COLORREF color) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
  QPalette pal = t->palette();
  // Base is the palette colour that item views fill their background with.
  pal.setColor(QPalette::Base, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  t->setPalette(pal);
  return TRUE;
}

// Keeps just the pointer, one for each of the three kinds, and returns the list it replaces, or
// nullptr for a kind outside 0 to 2.
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  if (kind < 0 || kind > 2) return nullptr;
  CImageList* old = m_imageLists[kind];
  m_imageLists[kind] = list;
  SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list));
  return old;
}

CImageList* CListCtrl::GetImageList(int kind) const { return kind >= 0 && kind <= 2 ? m_imageLists[kind] : nullptr; }

int CListCtrl::GetItemImage(int index) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return 0;
  // An item that was never given an image also reads as 0.
  return t->topLevelItem(index)->data(0, Qt::UserRole + 2).toInt();
}

COLORREF CListCtrl::GetTextColor() const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return 0;
  const QVariant v = t->property("korrin_text_color");
  return v.isValid() ? static_cast<COLORREF>(v.toUInt()) : RGB(0, 0, 0);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  // Changes made by the program reach no slot connected to the tree, so the parent is not notified
  // of them.
  const QSignalBlocker block(t);
  const bool single = GetStyle() & LVS_SINGLESEL;
  auto apply = [&](int i) {
    QTreeWidgetItem* it = t->topLevelItem(i);
    if (const UINT kept = mask & (LVIS_STATEIMAGEMASK | LVIS_OVERLAYMASK | LVIS_DROPHILITED | LVIS_CUT)) {
      const UINT old = it->data(0, Qt::UserRole + 1).toUInt();
      // Only the bits in the mask change. With old 0110, kept 0011 and state 0001, the result is
      // 0100 | 0001 = 0101.
      it->setData(0, Qt::UserRole + 1, (old & ~kept) | (state & kept));
    }
    if (mask & LVIS_SELECTED) {
      const bool sel = state & LVIS_SELECTED;
      // With LVS_SINGLESEL the other rows are cleared first, so that at most one stays selected.
      if (sel && single)
        for (int j = 0; j < t->topLevelItemCount(); ++j)
          if (j != i) t->topLevelItem(j)->setSelected(false);
      it->setSelected(sel);
    }
    // Focus can be moved to an item but not taken away: a mask with LVIS_FOCUSED and a state
    // without it has no effect.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
      t->selectionModel()->setCurrentIndex(t->indexFromItem(it), QItemSelectionModel::NoUpdate);
  };
  // -1 stands for all items and succeeds even for an empty list.
  if (index == -1) {
    for (int i = 0; i < t->topLevelItemCount(); ++i) apply(i);
    return TRUE;
  }
  if (index < 0 || index >= t->topLevelItemCount()) return FALSE;
  apply(index);
  return TRUE;
}

int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || !info) return -1;
  const int n = t->topLevelItemCount();
  const std::string s(info->psz ? info->psz : "");
  auto match = [&](int i) {
    // With LVFI_PARAM the item data alone decides, and the text is not looked at.
    if (info->flags & LVFI_PARAM) return GetItemData(i) == static_cast<DWORD_PTR>(info->lParam);
    const std::string text = S(t->topLevelItem(i)->text(0));
    return (info->flags & LVFI_PARTIAL) ? PrefixNoCase(text, s) : EqualNoCase(text, s);
  };
  for (int i = start < 0 ? 0 : start + 1; i < n; ++i)
    if (match(i)) return i;
  // Goes on from the top up to and including the start: with 5 items and start 2 the order is 3,
  // 4, 0, 1, 2. A start of -1 has already covered everything, so this loop does not run.
  if (info->flags & LVFI_WRAP)
    for (int i = 0; i <= std::min(start, n - 1); ++i)
      if (match(i)) return i;
  return -1;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return FALSE;
  t->scrollToItem(t->topLevelItem(index));
  return TRUE;
}

int CListCtrl::GetTopIndex() const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return 0;
  QTreeWidgetItem* it = t->itemAt(1, 1);
  return it ? t->indexOfTopLevelItem(it) : 0;
}

// The selection and the current item change with signals blocked; the one itemClicked at the end
// then sends NM_CLICK with the new selection in place.
void CListCtrl::UserClick(int index) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return;
  {
    const QSignalBlocker block(t);
    t->clearSelection();
    t->topLevelItem(index)->setSelected(true);
    t->setCurrentItem(t->topLevelItem(index), 0, QItemSelectionModel::NoUpdate);
  }
  emit t->itemClicked(t->topLevelItem(index), 0);
}

// The rectangle covers the whole row in coordinates of the control; the part asked for in the last
// argument is ignored. With the viewport 21 pixels down and a row at 40 that is 17 high, it runs
// from 61 to 78.
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || !rect || index < 0 || index >= t->topLevelItemCount()) return FALSE;
  const QRect r = t->visualItemRect(t->topLevelItem(index));
  const QPoint o = t->viewport()->geometry().topLeft();
  int width = 0;
  // The width is that of the inserted columns together, or of the tree's own first column when
  // there are none.
  for (int c = 0; c < std::max(1, t->property("korrin_columns").toInt()); ++c) width += t->columnWidth(c);
  const int left = r.left() - t->horizontalScrollBar()->value();
  *rect = RECT{left + o.x(), r.top() + o.y(), left + o.x() + width, r.bottom() + 1 + o.y()};
  return TRUE;
}

int CListCtrl::GetColumnCount() const {
  QTreeWidget* t = tree(m_hWnd);
  return t ? t->property("korrin_columns").toInt() : 0;
}

int CListCtrl::GetColumnFormat(int col) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || col < 0 || col >= GetColumnCount()) return LVCFMT_LEFT;
  // Reads back the alignment that InsertColumn gave the heading, which is the only place the
  // format is kept.
  const int a = t->headerItem()->textAlignment(col);
  return (a & Qt::AlignRight) ? LVCFMT_RIGHT : (a & Qt::AlignHCenter) ? LVCFMT_CENTER : LVCFMT_LEFT;
}

// Takes a point in coordinates of the control, as GetItemRect returns them. Points on the header
// or a scroll bar lie outside the viewport and give -1, as does the empty space below the last
// row.
int CListCtrl::HitTest(CPoint point) const {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return -1;
  const QPoint p = t->viewport()->mapFrom(t, QPoint(point.x, point.y));
  if (!t->viewport()->rect().contains(p)) return -1;
  // Every row spans the whole width of the list.
  QTreeWidgetItem* it = t->itemAt(QPoint(1, p.y()));
  return it ? t->indexOfTopLevelItem(it) : -1;
}

BOOL CListCtrl::Scroll(CSize size) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->value() + size.cx);
  if (size.cy != 0) {
    // The vertical scroll bar counts rows, so the pixels are divided by the row height: 50 pixels
    // with rows of 17 move 2 rows, and less than one row moves nothing. The minimum of 1 avoids
    // dividing by zero in an empty list.
    const int row = std::max(1, t->visualItemRect(t->topLevelItem(0)).height());
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + size.cy / row);
  }
  return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return FALSE;
  // The range may reach past either end and is cut to the rows there are. Each rectangle is
  // widened far to both sides so that the whole row is redrawn and not only its first column.
  for (int i = std::max(0, first); i <= last && i < t->topLevelItemCount(); ++i)
    t->viewport()->update(t->visualItemRect(t->topLevelItem(i)).adjusted(-10000, 0, 10000, 0));
  return TRUE;
}

void CListCtrl::OnLButtonDown(UINT, CPoint point) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t) return;
  // The list takes the focus even when the press hits no row, which ends an edit in place.
  t->setFocus();
  const int row = HitTest(point);
  if (row < 0) return;
  {
    const QSignalBlocker block(t);
    // The flags are not used, so a press with Ctrl or Shift also selects just the one row.
    t->clearSelection();
    t->topLevelItem(row)->setSelected(true);
    t->setCurrentItem(t->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
  }
  t->viewport()->update();
  // ListPresses keeps the press from Qt, so without this the parent would get no NM_CLICK.
  emit t->itemClicked(t->topLevelItem(row), 0);
}

void CListCtrl::UserDoubleClick(int index) {
  QTreeWidget* t = tree(m_hWnd);
  if (!t || index < 0 || index >= t->topLevelItemCount()) return;
  // The click comes first, so the parent gets NM_CLICK with the row selected before NM_DBLCLK.
  UserClick(index);
  emit t->itemDoubleClicked(t->topLevelItem(index), 0);
}

// ------------------------------------------------------------------ runtime controls

namespace {
BOOL CreateRuntimeControl(CWnd* self, const char* cls, const char* text, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, int height) {
  // The object must not have a window yet, and the parent must already have one.
  if (self->m_hWnd || !parent || !parent->m_hWnd) return FALSE;
  QWidget* pw = W(parent->m_hWnd);
  // Children of a scroll area belong in its viewport, so the rectangle is then relative to that.
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(pw)) pw = sa->viewport();
  QWidget* w = CreateControl(pw, static_cast<int>(id), cls, text, style | WS_CHILD, rect.left, rect.top,
                             std::max<int>(1, rect.right - rect.left), std::max(1, height));
  if (!w) return FALSE;
  if (!self->Attach(H(w))) {
    // Nobody else would use a widget that could not be attached, so it is deleted and the parent
    // is left without a stray control.
    delete w;
    return FALSE;
  }
  if (style & WS_VISIBLE) w->show();
  return TRUE;
}
}  // namespace

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateRuntimeControl(this, "BUTTON", text, style, rect, parent, id, rect.bottom - rect.top);
}

// Only the left, top and width of the rectangle count here. CreateControl may lower the height
// given below further, to the combo box's own size hint.
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The list drops below a field of the toolkit's own height.
  return CreateRuntimeControl(this, "COMBOBOX", "", style, rect, parent, id, 23);
}
