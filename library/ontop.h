#pragma once
// Windows that must be answered come above the program's floating windows.
// A window that stays on top (the new-segment palette, the flash note) covers
// every ordinary window, so a box or dialog that opened underneath would be
// hidden in part and its buttons out of reach. While such a window shows,
// every modal window that opens stays on top as well, above it, until it
// closes again.

#include <QObject>

class ModalWindowsOnTop : public QObject
{
  public:
    explicit ModalWindowsOnTop(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
