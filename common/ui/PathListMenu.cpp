#include "common/ui/PathListMenu.h"

#include <QAction>
#include <QMenu>

namespace zqt {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString EscapeMnemonics(const QString& caption) {
  QString out = caption;
  out.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return out;
}

// Every action under `menu`, submenus included.
bool NameUnder(const QMenu* menu, const QString& name) {
  for (QAction* a : menu->actions()) {
    if (a->objectName() == name) return true;
    if (QMenu* sub = a->menu()) {
      if (sub->objectName() == name || NameUnder(sub, name)) return true;
    }
  }
  return false;
}

}  // namespace

QString MenuCaptionOf(const QAction* action) {
  const QVariant stored = action->property("caption");
  if (stored.isValid()) return stored.toString();
  QString text = action->text();
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QtFilesMenuTarget::QtFilesMenuTarget(QMenu* parentMenu, QAction* anchor, FilesMenuClick onClick,
                                     FilesMenuIcon icon)
    : parent_(parentMenu), anchor_(anchor), onClick_(std::move(onClick)), icon_(std::move(icon)) {}

FilesMenuTarget::Menu QtFilesMenuTarget::AnchorParent() {
  if (!parent_ || anchor_ == nullptr || !parent_->actions().contains(anchor_)) return nullptr;
  return parent_.data();
}

int QtFilesMenuTarget::AnchorIndex() {
  return parent_ ? static_cast<int>(parent_->actions().indexOf(anchor_)) : -1;
}

void QtFilesMenuTarget::RemoveItemsWithPrefix(std::string_view prefix) {
  if (!parent_) return;
  const QString p = Q(prefix);
  for (QAction* a : parent_->actions()) {
    if (a == anchor_ || !a->objectName().startsWith(p)) continue;
    parent_->removeAction(a);
    if (QMenu* sub = a->menu(); sub && sub->parent() == parent_) {
      delete sub;  // takes its own menu action and items with it
    } else if (a->parent() == parent_) {
      delete a;
    }
  }
}

void QtFilesMenuTarget::SetManualHotkeys() {
  // Qt assigns no hot keys of its own; captions are escaped so none appear.
}

bool QtFilesMenuTarget::NameTaken(Menu owner, std::string_view name) {
  const QString n = Q(name);
  if (parent_ && NameUnder(parent_, n)) return true;
  auto* m = static_cast<QMenu*>(owner);
  return m != nullptr && m != parent_ && NameUnder(m, n);
}

FilesMenuTarget::Menu QtFilesMenuTarget::AddItem(Menu menu, int position, const FilesMenuItem& item) {
  auto* m = static_cast<QMenu*>(menu);
  const QString caption = Q(item.caption);
  QAction* action;
  QMenu* holder;
  if (item.isFolder) {
    holder = new QMenu(EscapeMnemonics(caption), m);
    holder->setObjectName(Q(item.name));
    action = holder->menuAction();
  } else {
    action = new QAction(EscapeMnemonics(caption), m);
    holder = nullptr;
    if (item.caption == "-") action->setSeparator(true);
    if (onClick_)
      QObject::connect(action, &QAction::triggered, action, [cb = onClick_, action] { cb(action); });
  }
  action->setObjectName(Q(item.name));
  action->setProperty("caption", caption);
  action->setProperty("tag", QVariant::fromValue<qint64>(item.tag));
  action->setProperty("imageIndex", item.imageIndex);
  action->setStatusTip(Q(item.hint));
  if (icon_ && item.imageIndex >= 0) action->setIcon(icon_(item.imageIndex));

  const QList<QAction*> actions = m->actions();
  if (position >= 0 && position < actions.size()) {
    m->insertAction(actions.at(position), action);
  } else {
    m->addAction(action);
  }
  return holder;
}

int BuildFilesMenu(QMenu* parentMenu, QAction* anchor, std::string_view folderList,
                   std::string_view extensionList, std::string& foundText, const FilesMenuOptions& options,
                   FilesMenuClick onClick, FilesMenuIcon icon) {
  QtFilesMenuTarget target(parentMenu, anchor, std::move(onClick), std::move(icon));
  return BuildFilesMenu(target, folderList, extensionList, foundText, options);
}

}  // namespace zqt
