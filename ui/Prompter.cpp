/*
 * Implements the three window prompters. QtPrompter shows real Qt boxes and dialogs owned by
 * ownerWindow(); UnattendedPrompter throws kUnanswered or cancels; ScriptedPrompter answers from
 * its queues and records each prompt's owner, text or dialog name. WindowPrompter::chooseData
 * builds frmChoose and hands it to the virtual execModal, so each prompter decides how that form
 * is answered.
 */
#include "ui/Prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/Error.h"
#include "core/Quoted.h"
#include "requests/HeadlessUi.h"
#include "ui/WindowFrames.h"
#include "ui/frmChoose.h"

namespace kg::ui {

void QtPrompter::showMessage(const std::string& text)
{
    // Owned by the window it is about, so it opens centred on that window rather than the screen.
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, QString::fromStdString(text), QMessageBox::Ok, ownerWindow());
    // Flags are set before exec, since changing a shown window's flags in Qt hides it.
    useDialogFrame(box);
    box.exec();
}

void QtPrompter::showWarning(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, kAppTitle, QString::fromStdString(text), QMessageBox::Ok, ownerWindow());
    useDialogFrame(box);
    box.exec();
}

int16_t WindowPrompter::chooseData(ChoiceDialog dialog)
{
    frmChoose form(dialog);
    // Virtual: the Qt, unattended or scripted prompter closes the form its own way; iChoice is
    // read only after it has closed.
    execModal(form);
    return form.iChoice;
}

void QtPrompter::execModal(QDialog& dialog)
{
    // Centred on the window it belongs to, whatever its parent.
    if (const QWidget* owner = ownerWindow()) centreOver(dialog, *owner);
    dialog.exec();
}

namespace {
// The suffixes a filter offers: "PNG image (*.png);;Excel workbook (*.xlsx)" gives png and xlsx.
QStringList offeredSuffixes(const QString& filters)
{
    QStringList suffixes;
    const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    // "All files (*)" offers no suffix, so choosing it leaves the typed name alone at the next
    // check.
    for (auto it = pattern.globalMatch(filters); it.hasNext();) suffixes << it.next().captured(1);
    return suffixes;
}
}  // namespace

std::string withChosenSuffix(const std::string& typed, const std::string& chosenFilter, const std::string& filters)
{
    const QString name = QString::fromStdString(typed);
    const QStringList chosen = offeredSuffixes(QString::fromStdString(chosenFilter));
    // An empty name is a cancelled dialog and is returned empty.
    if (name.isEmpty() || chosen.isEmpty()) return typed;
    const QString suffix = QFileInfo(name).suffix();
    // "q3.v2" has suffix "v2", which no filter offers, so it gets ".xlsx"; "chart.SVG" matches
    // "svg" regardless of case and is kept.
    if (!suffix.isEmpty() && offeredSuffixes(QString::fromStdString(filters)).contains(suffix, Qt::CaseInsensitive))
        return typed;
    return typed + "." + chosen.first().toStdString();
}

std::string QtPrompter::askSaveFile(const std::string& caption, const std::string& filter)
{
    // Owned, so that it opens over that window rather than in the middle of the screen.
    QString chosen;
    // `chosen` receives the filter the user picked, which decides the suffix added.
    const QString name = QFileDialog::getSaveFileName(ownerWindow(), QString::fromStdString(caption), QString(),
                                                      QString::fromStdString(filter), &chosen);
    return withChosenSuffix(name.toStdString(), chosen.toStdString(), filter);
}

void UnattendedPrompter::showMessage(const std::string& text)
{
    throw Error(kUnanswered, "No one can answer a message box here, so the request ends with it: " + kg::quoted(text));
}

int16_t UnattendedPrompter::chooseData(ChoiceDialog dialog)
{
    // The host's choice is returned as given, with no dialog and no range check.
    if (choice) return *choice;
    throw Error(kUnanswered, std::string("No one can answer the data choice dialog ") +
                                 (dialog == ChoiceDialog::QuoteType ? "frmChoose1" : "frmChoose2") +
                                 " here: give the measure as the host option \"choice\" (0 to 6, or -99 to cancel)");
}

void UnattendedPrompter::execModal(QDialog& dialog)
{
    // Cancelled unseen, as the dialog's Cancel would.
    dialog.reject();
}

void ScriptedPrompter::noteOwner()
{
    const QWidget* owner = ownerWindow();
    // One entry per prompt, even without an owner, keeps `owners` in step with the prompts.
    owners.push_back(owner ? owner->objectName().toStdString() : std::string());
}

void ScriptedPrompter::showMessage(const std::string& text)
{
    noteOwner();
    messages.push_back(text);
}

void ScriptedPrompter::showWarning(const std::string& text)
{
    // Recorded once in `owners` and `messages` through showMessage, then also in `warnings`.
    showMessage(text);
    warnings.push_back(text);
}

int16_t ScriptedPrompter::chooseData(ChoiceDialog dialog)
{
    if (choices.empty()) {
        // With answers queued, the real frmChoose is built and passed to execModal below.
        if (answers.empty()) return NoScreenPrompter().chooseData(dialog);
        return WindowPrompter::chooseData(dialog);
    }
    noteOwner();
    // Recorded as though the dialog had opened, although none was made.
    dialogsShown.push_back(dialog == ChoiceDialog::QuoteType ? "frmChoose1" : "frmChoose2");
    const int16_t choice = choices.front();
    choices.pop_front();
    return choice;
}

std::string ScriptedPrompter::askSaveFile(const std::string&, const std::string&)
{
    noteOwner();
    // An empty name reads as a cancelled save dialog.
    if (saveFiles.empty()) return {};
    std::string answer = std::move(saveFiles.front());
    saveFiles.pop_front();
    return answer;
}

void ScriptedPrompter::execModal(QDialog& dialog)
{
    noteOwner();
    dialogsShown.push_back(dialog.objectName().toStdString());
    dialog.setModal(true);
    dialog.show();
    // No answer left: cancelled, as UnattendedPrompter cancels.
    if (answers.empty()) {
        dialog.reject();
        return;
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    answer(dialog);
    // An answer that did not close the dialog closes it as the title-bar button would.
    if (dialog.isVisible()) dialog.close();
}

ScriptedPrompter::Answer ScriptedPrompter::choose(int16_t choice)
{
    return [choice](QDialog& dialog) {
        auto* form = qobject_cast<frmChoose*>(&dialog);
        // Another dialog is left alone here; execModal then closes it.
        if (!form) return;
        if (choice == kChoiceCancelled) {
            form->Command2->click();
            return;
        }
        // A choice outside 0 to 6 clicks no option yet still presses OK, keeping the form's
        // previous selection.
        if (choice >= 0 && choice < 7) form->optData[choice]->click();
        form->Command1->click();
    };
}

std::shared_ptr<WindowPrompter> prompter()
{
    // A services prompter that is not a WindowPrompter cannot run these dialogs, so a fresh
    // QtPrompter does.
    if (auto windows = std::dynamic_pointer_cast<WindowPrompter>(services().prompter)) return windows;
    // A Qt prompter holds nothing: one made for the call asks as a kept one would.
    return std::make_shared<QtPrompter>();
}

}  // namespace kg::ui
