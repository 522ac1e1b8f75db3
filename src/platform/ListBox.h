#pragma once
// A list of one-line items, each as high as the form says.
#include <QListWidget>

class ListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ ItemHeight WRITE setItemHeight)
public:
    explicit ListBox(QWidget* parent = nullptr);

    int ItemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

private:
    int itemHeight_ = 16;
};
