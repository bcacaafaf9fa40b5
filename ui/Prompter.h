#pragma once
// Every message box and modal dialog of the component goes through the services' prompter: the
// real one shows Qt dialogs; tests and the command-line tool install the scripted one, which
// answers them and records what was asked.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "requests/Services.h"

class QDialog;

namespace kg::ui {

// The component's application title: the title of its message boxes.
constexpr const char* kAppTitle = "KarstGraph";

// What the windows ask besides the requests' prompts.
class WindowPrompter : public Prompter {
public:
    // frmChoose1 or frmChoose2, run through execModal.
    int16_t chooseData(ChoiceDialog dialog) override;
    // Runs the dialog modally; returns when it has closed.
    virtual void execModal(QDialog& dialog) = 0;
    // Asks for a file to write; empty when the user cancelled. `filter` as QFileDialog takes it.
    virtual std::string askSaveFile(const std::string& caption, const std::string& filter) = 0;
    // A message about something that failed outside the component (a printer), with the warning icon.
    virtual void showWarning(const std::string& text) = 0;
};

class QtPrompter : public WindowPrompter {
public:
    void showMessage(const std::string& text) override;
    void execModal(QDialog& dialog) override;
    std::string askSaveFile(const std::string& caption, const std::string& filter) override;
    void showWarning(const std::string& text) override;
};

// The name typed in a save dialog, given the suffix of the file type chosen there when it ends in
// none of the offered ones: "report" or "q3.v2" with "Excel workbook (*.xlsx)" chosen give
// "report.xlsx" and "q3.v2.xlsx"; "chart.SVG" stays as typed. `filters` as QFileDialog takes them.
std::string withChosenSuffix(const std::string& typed, const std::string& chosenFilter, const std::string& filters);

// Where no one can answer (windows no display shows, a host that said so), nothing waits: a
// message box fails the request with its text quoted (error kUnanswered), the data choice is
// `choice` when the host gave one and fails likewise when not, any other dialog is cancelled.
class UnattendedPrompter : public WindowPrompter {
public:
    void showMessage(const std::string& text) override;
    int16_t chooseData(ChoiceDialog dialog) override;
    void execModal(QDialog& dialog) override;
    std::string askSaveFile(const std::string&, const std::string&) override { return {}; }
    void showWarning(const std::string& text) override { showMessage(text); }

    std::optional<int16_t> choice;
};
// The error number of a prompt no one can answer (KG_E_UNANSWERED of the C surface).
constexpr int32_t kUnanswered = static_cast<int32_t>(0x80040A02u);

// Answers from queues and records what was asked. Each modal dialog is handed to the next answer,
// which works its controls (clicks an option, presses OK or Cancel); a dialog with no answer left
// is cancelled. A data choice comes from `choices` as it is, with no dialog made (so it may be one
// no dialog gives); else the real frmChoose goes to the next answer; with neither it fails as
// without a screen.
class ScriptedPrompter : public WindowPrompter {
public:
    using Answer = std::function<void(QDialog&)>;
    void showMessage(const std::string& text) override;
    int16_t chooseData(ChoiceDialog dialog) override;
    void execModal(QDialog& dialog) override;
    std::string askSaveFile(const std::string& caption, const std::string& filter) override;
    // Recorded among the messages, and in `warnings`.
    void showWarning(const std::string& text) override;

    // Answers the data choice dialog as a user would: clicks the option, then OK (-99: Cancel).
    static Answer choose(int16_t choice);

    std::vector<std::string> messages;
    std::vector<std::string> warnings;  // the messages shown with the warning icon
    std::deque<int16_t> choices;        // answers of the data choices, in order
    std::deque<std::string> saveFiles;  // answers of the save questions; none left: cancelled
    std::deque<Answer> answers;
    std::vector<std::string> dialogsShown;  // object names of the dialogs, in order
    // Object names of the windows each prompt belonged to (ownerWindow), in order; "" for none.
    std::vector<std::string> owners;

private:
    void noteOwner();
};

// The services' prompter when it can run the windows' dialogs, else the Qt dialogs. Held for the
// call, so a dialog outlives a change of the services made while it runs.
std::shared_ptr<WindowPrompter> prompter();

}  // namespace kg::ui
