#pragma once
// A number field that keeps its value within its range, reads empty or non-numeric text as its
// minimum, and reports a change also when the program sets the value (even to the same value).
#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);

signals:
    void Change();       // the user changed the value, or the program set it
    void EnterPressed(); // Enter in the field

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool settingValue_ = false;
};
