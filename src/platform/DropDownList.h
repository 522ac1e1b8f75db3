#pragma once
// A list that drops down from a field without typing, and reports once when its drop-down
// closes, whether or not an item was chosen; the item chosen is the current one by then.
#include <QComboBox>

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    // Selects item index (-1: none) without a close-up.
    void SetItemIndex(int index) { setCurrentIndex(index); }

    void showPopup() override;
    void hidePopup() override;

signals:
    void CloseUp();

private:
    bool dropped_ = false;
};
