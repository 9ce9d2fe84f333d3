/*
 * Runs the point-details dialog. EditPoint keeps the given point in EditedPoint, FillEdits shows
 * it, and exec waits for Save or Cancel. On Save, OKBtnClick has ReadEdits turn the four edits
 * back into a record. ReadEdits decides per axis whether a typed length or a changed pixel sets
 * the other coordinate, using the store's scale conversions, and checks the lengths against the
 * diagram's range. The store receives the record only after the user confirms.
 */
#include "dialogs/edpt.h"

#include "library/datetexts.h"
#include "library/qorvlib.h"
#include "store/coords.h"
#include "store/store.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace
{

const QColor SkyBlue(0xA6, 0xCA, 0xF0);

// Blank or whitespace-only text is refused before parsing, with the same message as a malformed
// number; callers use value only when true comes back.
bool ReadLength(const QString& text, Extended& value)
{
    if (text.trimmed().isEmpty() || !ParseReal(text, value)) {
        ShowInfo(QStringLiteral("Invalid number ") + InDoubleQuotes(text));
        return false;
    }
    return true;
}

bool ReadPixel(const QString& text, int32_t& value)
{
    if (text.trimmed().isEmpty() || !ParseInteger(text, value)) {
        ShowInfo(QStringLiteral("Invalid integer ") + InDoubleQuotes(text));
        return false;
    }
    return true;
}

} // namespace

// Whole days count from the base date and the fraction is the time of day: 1.5 gives 129,600,000
// ms, which is 31 December 1899 at 12:00. llround takes the value to the nearest millisecond.
QString DateTimeValueText(TDateTime value)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return DateTimeToStr(base.addMSecs(static_cast<qint64>(std::llround(value * 86400000.0))));
}

TFEdPt::TFEdPt(Store& store, QWidget* parent) : QDialog(parent), store_(store)
{
    setWindowTitle(QStringLiteral("Point details"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SkyBlue);
    setPalette(palette);

    Label1 = new QLabel(QStringLiteral("Point id = "), this);
    CreateTSLbl = new QLabel(QStringLiteral("Created "), this);
    QFont italic = CreateTSLbl->font();
    italic.setItalic(true);
    CreateTSLbl->setFont(italic);
    Label2 = new QLabel(QStringLiteral("Length coordinates x,y "), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Label3 = new QLabel(QStringLiteral("Pixel coordinates x,y "), this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Label4 = new QLabel(QStringLiteral("Last drawn "), this);
    OKBtn = new QPushButton(QStringLiteral("Save"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Edit2, 0, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Edit3, 1, 1);
    grid->addWidget(Edit4, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CreateTSLbl);
    layout->addLayout(grid);
    layout->addWidget(Label4);
    layout->addLayout(buttons);

    // Save is offered only once the user has typed something.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::textChanged, this, [this] { OKBtn->setEnabled(true); });
    connect(OKBtn, &QPushButton::clicked, this, &TFEdPt::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFEdPt::EditPoint(const TPointRec& point)
{
    // EditedPoint stays as the baseline that ReadEdits compares the pixel edits against, and
    // supplies any length left untouched.
    EditedPoint = point;
    FillEdits();
    return exec() == QDialog::Accepted;
}

void TFEdPt::FillEdits()
{
    const TPointRec& p = EditedPoint;
    QString id = QStringLiteral("Point id = ") + QString::number(p.Pointnum);
    // A Pointnum of -1 marks a point that has no stored row.
    if (p.Pointnum == -1)
        id += QStringLiteral(" (point not stored)");
    Label1->setText(id);
    Edit1->setText(store_.FormatLength(p.Lenx));
    Edit2->setText(store_.FormatLength(p.Leny));
    Edit3->setText(QString::number(p.Pxlx));
    Edit4->setText(QString::number(p.Pxly));
    Label4->setText(QStringLiteral("Last drawn ") + DateTimeValueText(p.Rprts));
    CreateTSLbl->setText(QStringLiteral("Created ") +
                         FormatDateTimeValue(DateTimeSeconds, p.CreateTS));
}

void TFEdPt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OKBtn->setEnabled(false);
}

bool TFEdPt::ReadEdits(TPointRec& rec)
{
    Extended lenx = 0;
    Extended leny = 0;
    int32_t pxlx = 0;
    int32_t pxly = 0;
    if (!ReadLength(Edit1->text(), lenx) || !ReadLength(Edit2->text(), leny) ||
        !ReadPixel(Edit3->text(), pxlx) || !ReadPixel(Edit4->text(), pxly))
        return false;
    // This check covers the lengths as typed, before either axis is converted.
    if (!LengthsInRange({lenx, leny})) {
        ShowInfo(LengthOutOfRangeMessage());
        return false;
    }
    // A length edit the user left alone keeps the stored length, which the
    // display may have rounded; one typed into is saved as typed, even when
    // it reads as the number shown.
    const bool lenxChanged = Edit1->isModified();
    // setText in FillEdits clears the modified flag, so isModified is true only for edits the user
    // typed into.
    const bool lenyChanged = Edit2->isModified();
    rec.Lenx = lenxChanged ? lenx : EditedPoint.Lenx;
    rec.Leny = lenyChanged ? leny : EditedPoint.Leny;
    rec.Pxlx = pxlx;
    rec.Pxly = pxly;

    // If the x pixel goes from 100 to 120 while the x length is untouched, the length must come
    // from the pixel, which needs a scale. Without one the save is refused.
    const bool pixelToLength = (!lenxChanged && rec.Pxlx != EditedPoint.Pxlx) ||
                               (!lenyChanged && rec.Pxly != EditedPoint.Pxly);
    if (pixelToLength && !(store_.Scale > 0)) {
        ShowInfo(QStringLiteral("Enter a measurement to establish scale"));
        return false;
    }
    // A typed length wins on its axis: if both the x length and the x pixel were typed, the pixel
    // is recomputed from the length and the typed pixel is dropped.
    if (lenxChanged)
        rec.Pxlx = store_.LenToPixelX(rec.Lenx);
    else if (rec.Pxlx != EditedPoint.Pxlx)
        rec.Lenx = store_.PixelToLenX(rec.Pxlx);
    if (lenyChanged)
        rec.Pxly = store_.LenToPixelY(rec.Leny);
    else if (rec.Pxly != EditedPoint.Pxly)
        rec.Leny = store_.PixelToLenY(rec.Pxly);
    // Any whole pixel has a length, but at a small scale one far off the
    // sheet lies beyond the lengths a diagram may hold.
    if (!LengthsInRange({rec.Lenx, rec.Leny})) {
        ShowInfo(LengthOutOfRangeMessage());
        return false;
    }
    return true;
}

void TFEdPt::OKBtnClick()
{
    // A text that is not a number, or a length out of range, keeps the
    // window open for correcting; a declined confirmation closes it as OK
    // with nothing written.
    TPointRec rec = EditedPoint;
    // rec starts as a copy of EditedPoint, so fields that ReadEdits does not set, such as Pointnum
    // and the timestamps, carry through to the store.
    if (!ReadEdits(rec))
        return;
    if (Confirm(QStringLiteral("Update point - are you really sure?")))
        store_.StorePoint(rec);
    // The dialog is accepted whether or not the user confirmed, so EditPoint returns true even
    // when nothing was stored.
    accept();
}
