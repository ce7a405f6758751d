// WizardNavigate for Qt: moves a stacked widget (the wizard's notebook) one page
// back or forward as the sender's "tag" property says (-1 back, 1 forward, any
// other value stays), or to the page a call-back chooses, then sets the Back and
// Next buttons' captions, the Back button's arrow icon from the third page on,
// and which button is enabled (see common/forms/WizardNavigation.h).
#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QAbstractButton;
class QObject;
class QStackedWidget;

namespace zqt {

using WizardPageCallback = std::function<int(bool back, QStackedWidget* notebook)>;

void WizardNavigate(const QObject* sender, QAbstractButton* backButton, QAbstractButton* nextButton,
                    const QString& lastPageCaption, const QString& firstPageCaption,
                    const WizardPageCallback& pageCallback, bool alwaysEnable, const QIcon& backGlyph,
                    QStackedWidget* notebook);

}  // namespace zqt
