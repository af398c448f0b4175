/*
 * Turns a BoxRequest into a QMessageBox, runs it modally and returns the id belonging to the
 * button pressed. Show picks one table of button pairs for the requested set, and that table adds
 * the buttons, names the default and afterwards translates the click. SafeAnswer supplies the
 * result when the box vanished while open or no entry matches the click.
 */
#include "platform/gui/QtMessageBoxService.h"

#include <QMessageBox>
#include <QPointer>

#include "platform/gui/DialogOwner.h"

namespace platform {
namespace {

// None leaves the switch and shares the final return, as would a value outside the enumerators.
QMessageBox::Icon ToQt(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Pairs a Qt button with the id the caller gets for it; the first row of a table is also the
// default button.
struct ButtonMap {
    QMessageBox::StandardButton qt;
    int result;
};

}  // namespace

int QtMessageBoxService::Show(const BoxRequest& request) {
    QWidget* owner = DialogOwner();
    // On the heap: should its owner go while it is open, it goes along
    // instead of being deleted twice, and the caller gets the safe answer.
    QPointer<QMessageBox> box = new QMessageBox(ToQt(request.icon), QString::fromStdString(request.title),
                                                QString::fromStdString(request.text), QMessageBox::NoButton, owner);
    static const ButtonMap ok[] = {{QMessageBox::Ok, IDOK}};
    static const ButtonMap okCancel[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    static const ButtonMap yesNo[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    static const ButtonMap yesNoCancel[] = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    static const ButtonMap retryCancel[] = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    static const ButtonMap abortRetryIgnore[] = {
        {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    const ButtonMap* first = ok;
    std::size_t count = 1;
    switch (request.buttons) {
    case BoxButtons::Ok: first = ok; count = std::size(ok); break;
    case BoxButtons::OkCancel: first = okCancel; count = std::size(okCancel); break;
    case BoxButtons::YesNo: first = yesNo; count = std::size(yesNo); break;
    case BoxButtons::YesNoCancel: first = yesNoCancel; count = std::size(yesNoCancel); break;
    case BoxButtons::RetryCancel: first = retryCancel; count = std::size(retryCancel); break;
    case BoxButtons::AbortRetryIgnore: first = abortRetryIgnore; count = std::size(abortRetryIgnore); break;
    }
    for (std::size_t i = 0; i < count; ++i) box->addButton(first[i].qt);
    // Has to follow the loop: Qt accepts as default only a button the box already holds.
    box->setDefaultButton(first[0].qt);
    const OwnerFocus focus(owner);
    // exec runs its own event loop, so the owner can be destroyed before it returns; box must be
    // tested before it is used again.
    const int clicked = box->exec();
    if (!box) return SafeAnswer(request.buttons);
    delete box;
    focus.Restore();
    // For YesNo, a click on QMessageBox::No matches the second row and gives IDNO.
    for (std::size_t i = 0; i < count; ++i)
        if (first[i].qt == clicked) return first[i].result;
    return SafeAnswer(request.buttons);
}

}  // namespace platform
