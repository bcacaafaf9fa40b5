#pragma once
// The chart style dialog "Select Chart Styles": chart type, 3-D view with rotation, elevation and
// depth, whether value labels are on by default, and whether series carry patterns and markers. It opens with the style stored in the host's
// settings store (section "2dCharts"); OK stores the choice there and applies it to goChart,
// Cancel leaves both alone.
//
// The chart window's "Chart Settings" command:
//   kg::ui::showChartSetup();        // modal; returns after OK or Cancel
//   kg::componentState().chart().DrawChart(kg::componentState().gvArray);
//
// Choices that are ours to make:
//   - A stored "View3D" shows as the chart initialisation reads it: ticked for exactly 1, grey for
//     2 (the box's third value, which OK stores back as " 2"), cleared for any other number, for a
//     number too large for a whole number, and for text without a number. So opening the dialog
//     and pressing OK never changes the chart by itself.
//   - A stored rotation, elevation or depth beyond -45..45 is shown clamped to the limits (a number
//     beyond the Double range to the limit of its sign), and only OK stores the clamped value.
//   - The fields show their limits below them. A field holding anything but a whole number within
//     them (empty included) is marked, the note below the fields says what is wrong, and OK stays
//     off until it is mended; nothing half typed is ever stored.
//   - A failure of the host's objects while loading or on OK closes the dialog and leaves
//     showChartSetup() as that error; what was stored before the failure stays stored.
#include <QDialog>
#include <exception>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kg::ui {

class NumericField;

class frmChartSetup : public QDialog {
    Q_OBJECT
public:
    // Lays out the controls as designed, then loads the stored style (Form_Load); a failing
    // host object raises kg::Error from here.
    explicit frmChartSetup(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;            // "View 3D"
    QCheckBox* chk3D = nullptr;
    NumericField* num3D[3] = {};            // rotation, elevation, depth: -45..45
    QLabel* Label1 = nullptr;               // "Rotation"
    QLabel* Label2 = nullptr;               // "Elevation"
    QLabel* Label3 = nullptr;               // "Depth"
    QGroupBox* Frame2 = nullptr;            // "Chart Type"
    QRadioButton* optChartType[4] = {};     // Plot, Bar, Area, Pie
    QRadioButton* optLabel[2] = {};         // labels on, labels off by default
    QCheckBox* chkPatterns = nullptr;       // textures and markers besides the series colours
    QLabel* Label4 = nullptr;               // the note about the advanced help
    QPushButton* Command1 = nullptr;        // OK
    QPushButton* Command2 = nullptr;        // Cancel

    QLabel* rangeNote = nullptr;            // the fields' limits, or what is wrong with one

    // 1 ticked, 0 cleared, 2 grey.
    int16_t chk3DValue() const;
    // Sets the box as the stored number says; see the header comment for other numbers.
    void setChk3DValue(int16_t value);

    void Form_Load();
    void chk3D_Click();
    void Command1_Click();
    void Command2_Click();

    // The error that ended a command while the dialog ran (it cannot cross Qt's event loop);
    // rethrown by showChartSetup() once the dialog has closed.
    void rethrowPendingError();

protected:
    void done(int result) override;

private:
    void buildControls();
    bool fieldsValid() const;
    // The note below the fields and whether OK is on.
    void showFieldState();
    void runCommand(void (frmChartSetup::*command)());
    void Form_QueryUnload();

    QButtonGroup* chartTypeGroup_ = nullptr;
    QButtonGroup* labelGroup_ = nullptr;
    std::exception_ptr pendingError_;
    bool unloaded_ = false;
};

// Shows the dialog modally through the prompter. Errors of the host's objects leave as kg::Error.
void showChartSetup();

}  // namespace kg::ui
