// The main window's widgets and menus as the sheet is designed: the
// right-hand panel, the status bar and the drawing area between them.

#include "dialogs/edition.h"
#include "dialogs/forms.h"
#include "sheet/sheet.h"
#include "sheet/sheetimage.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

namespace
{

// Builds the main window's widgets and menus. FormCreate makes the drawing area first: a scroll
// box holding a SheetImage made over Sheet.Bitmap. It then builds the side panel and the status
// bar, lays them into a central widget, and builds the menu bar last. Each builder stores what it
// creates in the TFSheet fields it names, so those fields stay null until FormCreate has run. The
// group builders parent their boxes to Panel1, so BuildSidePanel must set Panel1 before it calls
// them. Button sizes come from helpers that measure captions at the font the platform gives, so
// the designed sizes below are floors rather than fixed sizes.
constexpr int SidePanelWidthPx = 122; // the narrowest the panel is made
constexpr int StatusBarHeightPx = 31;
constexpr int LastStatusPanelWidthPx = 104;
constexpr int SmallButton = 22;

// The narrowest a button may be and still show its whole caption at its
// font: the caption's width plus what the style keeps around it.
int CaptionFittingWidth(QAbstractButton& button)
{
    // Only the caption's own width; the style's padding is added below in one of two ways.
    const int caption = button.fontMetrics().horizontalAdvance(button.text());
    // Tool buttons, and any other button that is not a push button, take the style's default frame
    // width on each side. For example, a 10-pixel caption with a 1-pixel frame needs 12.
    if (!qobject_cast<QPushButton*>(&button)) {
        const int frame =
            button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        return caption + 2 * frame;
    }
    // For a push button, the style is asked for the contents rectangle of a probe 200 pixels wide
    // at the small height. Whatever the style takes out of the probe is its padding, which does
    // not depend on the probe's width.
    constexpr int probeWidth = 200;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, probeWidth, SmallButton);
    option.text = button.text();
    const int room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    // Padding is probeWidth minus room. For example, if the contents rectangle is 184 wide, the
    // padding is 16, and a 30-pixel caption needs 46.
    return caption + probeWidth - room;
}

// A small square button as designed, widened where its caption needs more.
void SetSmallButtonSize(QAbstractButton& button)
{
    // The height is always 22. The width is 22 unless the caption needs more; a caption needing 30
    // gives a 30 by 22 button.
    button.setFixedSize(std::max(SmallButton, CaptionFittingWidth(button)), SmallButton);
}

// A button of the given type, parented and captioned. Only push buttons get a minimum width from
// their caption here; tool buttons are sized by their callers. An empty hint sets no tooltip.
template <typename Button>
Button* MakeButton(QWidget* parent, const QString& caption, const QString& hint = {})
{
    auto* b = new Button(parent);
    b->setText(caption);
    if constexpr (std::is_same_v<Button, QPushButton>)
        b->setMinimumWidth(CaptionFittingWidth(*b));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Tab focus only, so a mouse click on a button does not move the keyboard focus onto it.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A tool button made checkable, so each click flips its checked state.
QToolButton* MakeToggle(QWidget* parent, const QString& caption, const QString& hint)
{
    auto* b = MakeButton<QToolButton>(parent, caption, hint);
    b->setCheckable(true);
    return b;
}

// A group box with an optional tooltip over the whole box.
QGroupBox* MakeGroup(QWidget* parent, const QString& caption, const QString& hint = {})
{
    auto* g = new QGroupBox(caption, parent);
    if (!hint.isEmpty())
        g->setToolTip(hint);
    return g;
}

// A status text never narrower than the designed text it starts with (the
// longest of its kind: "Point #9999", "Segment #9999"), so that its panel
// keeps its place as the text changes; a longer text widens it where the bar
// has room.
void KeepDesignedWidth(QLabel& label)
{
    // The floor is the size hint at this moment: the placeholder text plus any contents margins
    // already set. A later, shorter text cannot shrink the label below it.
    label.setMinimumWidth(label.sizeHint().width());
}

// One status-bar cell: a widget whose horizontal row starts with a label. Callers append their
// buttons to panel->layout(). The label comes back through the reference, so the caller's field is
// set here.
QWidget* MakeStatusPanel(QWidget* parent, QLabel*& label, const QString& placeholder)
{
    auto* panel = new QWidget(parent);
    // The cell paints its own background from its palette.
    panel->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 2, 0);
    row->setSpacing(2);
    label = new QLabel(placeholder, panel);
    // A space's room after the text, however long, before what follows it.
    label->setContentsMargins(0, 0, label->fontMetrics().horizontalAdvance(QLatin1Char(' ')), 0);
    // This must follow the margins set above, so that the floor counts the trailing space as well.
    KeepDesignedWidth(*label);
    row->addWidget(label);
    return panel;
}

} // namespace

// Stacks, from top to bottom: the Move O, X group; a row with Focus and three tool buttons; the
// Step, New segment and Joining groups; and a stretch that pushes Quit to the foot. Panel1 is set
// first because every group builder parents to it.
void TFSheet::BuildSidePanel()
{
    Panel1 = new QWidget(this);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(BuildMoveGroup());
    FocusBtn = MakeButton<QPushButton>(
        Panel1, QStringLiteral("<< Focus"),
        QStringLiteral("switch focus to the drawing so that arrow keys move the X-cursor"));
    // A bare layout; once added to the column, it belongs to the column.
    auto* tools = new QHBoxLayout;
    GuidesBtn = MakeToggle(Panel1, QStringLiteral("+"), QStringLiteral("Show/hide cross-hairs"));
    FindNearBtn =
        MakeButton<QToolButton>(Panel1, QStringLiteral("?"), QStringLiteral("Find point near X"));
    RefPtsBtn = MakeToggle(Panel1, QStringLiteral("."), QStringLiteral("Show Points"));
    tools->addWidget(FocusBtn);
    tools->addWidget(GuidesBtn);
    tools->addWidget(FindNearBtn);
    tools->addWidget(RefPtsBtn);
    column->addLayout(tools);
    column->addWidget(BuildStepGroup());
    column->addWidget(BuildNewSegmentGroup());
    column->addWidget(BuildJoiningGroup());
    column->addStretch(1);
    QuitBtn = MakeButton<QPushButton>(Panel1, QStringLiteral("QuitBtn"));
    column->addWidget(QuitBtn);
    // As narrow as designed, but never narrower than its captions need at
    // the font the platform gives.
    Panel1->setFixedWidth(std::max(SidePanelWidthPx, column->minimumSize().width()));
}

// Lays the move buttons on a grid of nine rows and three columns. The four skip arrows form a
// cross around S in rows 0 to 2. Rows 3 and 6 to 8 hold a two-column push button at the left and
// one more button in the right column.
QGroupBox* TFSheet::BuildMoveGroup()
{
    GroupBox3 = MakeGroup(Panel1, QStringLiteral("Move O, X"),
                          QStringLiteral("Skip to next colour change on diagram "));
    auto* grid = new QGridLayout(GroupBox3);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    // The arrow buttons are square, or as wide as their caption needs.
    auto skip = [this](const QString& caption, const QString& direction) {
        auto* b = MakeButton<QToolButton>(
            GroupBox3, caption, QStringLiteral("Skip X %1 (+SHIFT for line)").arg(direction));
        SetSmallButtonSize(*b);
        return b;
    };
    // The other tool buttons keep only the small height; their width follows the grid column they
    // sit in.
    auto speed = [this](const QString& caption, const QString& hint) {
        auto* b = MakeButton<QToolButton>(GroupBox3, caption, hint);
        b->setFixedHeight(SmallButton);
        return b;
    };
    UpBtn = skip(QStringLiteral("^"), QStringLiteral("up"));
    LeftBtn = skip(QStringLiteral("<"), QStringLiteral("left"));
    RightBtn = skip(QStringLiteral(">"), QStringLiteral("right"));
    DownBtn = skip(QStringLiteral("v"), QStringLiteral("down"));
    Button4 = MakeButton<QPushButton>(GroupBox3, QStringLiteral("ox-"),
                                      QStringLiteral("Skip X towards O"));
    Button5 = MakeButton<QPushButton>(GroupBox3, QStringLiteral("ox+"),
                                      QStringLiteral("Skip X away from O"));
    SpeedButton2 = speed(QStringLiteral("L"), QStringLiteral("new OX orthogonal to old (left)"));
    SpeedButton6 = speed(QStringLiteral("R"), QStringLiteral("new OX orthogonal to old (right)"));
    SelSegBtn2 = speed(QStringLiteral("S"), QStringLiteral("Select segment at X"));
    SpeedButton3 = speed(QStringLiteral("\u2195"), QStringLiteral("Skip X up, O down"));
    SpeedButton1 = speed(QStringLiteral("\u2922"), QStringLiteral("Skip X up/left, O down/right"));
    SpeedButton4 = speed(QStringLiteral("\u2194"), QStringLiteral("Skip X left, O right"));
    OtoXBtn = MakeButton<QPushButton>(GroupBox3, QStringLiteral("o -> x"),
                                      QStringLiteral("Move O to X (or double-click)"));
    XtoObtn =
        MakeButton<QPushButton>(GroupBox3, QStringLiteral("x -> o"), QStringLiteral("Move X to O"));
    XtoObtn->setDefault(true);
    SwapOXBtn = MakeButton<QPushButton>(GroupBox3, QStringLiteral("o <> x"),
                                        QStringLiteral("Swap O and X"));
    HalfWayBtn = MakeButton<QPushButton>(GroupBox3, QStringLiteral("x -:- o"),
                                         QStringLiteral("Move X half way to O"));
    SpeedButton5 = speed(QStringLiteral("Undo"), QStringLiteral("Undo"));
    SpeedButton7 = speed(QStringLiteral("pop"), QStringLiteral("pop x (from Memory)"));
    SpeedButton8 = speed(QStringLiteral("push"), QStringLiteral("push X (to Memory)"));

    grid->addWidget(UpBtn, 0, 1);
    grid->addWidget(LeftBtn, 1, 0);
    grid->addWidget(SelSegBtn2, 1, 1);
    grid->addWidget(RightBtn, 1, 2);
    grid->addWidget(DownBtn, 2, 1);
    // Here ox- spans columns 0 and 1 and ox+ takes column 2. The same two-to-one split repeats in
    // rows 6 to 8.
    grid->addWidget(Button4, 3, 0, 1, 2);
    grid->addWidget(Button5, 3, 2);
    grid->addWidget(SpeedButton2, 4, 0);
    grid->addWidget(SpeedButton3, 4, 1);
    grid->addWidget(SpeedButton6, 4, 2);
    grid->addWidget(SpeedButton4, 5, 0);
    grid->addWidget(SpeedButton1, 5, 1);
    grid->addWidget(SpeedButton5, 5, 2);
    grid->addWidget(OtoXBtn, 6, 0, 1, 2);
    grid->addWidget(SpeedButton7, 6, 2);
    grid->addWidget(XtoObtn, 7, 0, 1, 2);
    grid->addWidget(SpeedButton8, 7, 2);
    grid->addWidget(SwapOXBtn, 8, 0, 1, 2);
    grid->addWidget(HalfWayBtn, 8, 2);
    SelSegBtn2->setEnabled(false);
    return GroupBox3;
}

// A combo of six kinds of item sits above three buttons: First, Next and Previous.
QGroupBox* TFSheet::BuildStepGroup()
{
    GroupBox1 = MakeGroup(Panel1, QStringLiteral("Step through"),
                          QStringLiteral("Step through all items one by one"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->addItems({QStringLiteral("Points"), QStringLiteral("Segments"),
                         QStringLiteral("Segs at point X"), QStringLiteral("Arcs"),
                         QStringLiteral("Diagonals"), QStringLiteral("Text")});
    // No kind is current at the start, so the combo shows nothing until one is picked.
    ComboBox1->setCurrentIndex(-1);
    FirstBtn = MakeButton<QPushButton>(GroupBox1, QStringLiteral("0"), QStringLiteral("First"));
    NextBtn = MakeButton<QPushButton>(GroupBox1, QStringLiteral("+"), QStringLiteral("Next"));
    PrevBtn = MakeButton<QPushButton>(GroupBox1, QStringLiteral("-"), QStringLiteral("Previous"));
    grid->addWidget(ComboBox1, 0, 0, 1, 3);
    grid->addWidget(FirstBtn, 1, 0);
    grid->addWidget(NextBtn, 1, 1);
    grid->addWidget(PrevBtn, 1, 2);
    return GroupBox1;
}

QGroupBox* TFSheet::BuildNewSegmentGroup()
{
    GroupBox4 = MakeGroup(Panel1, QStringLiteral("New segment"));
    auto* row = new QHBoxLayout(GroupBox4);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    Button2 = MakeButton<QPushButton>(GroupBox4, QStringLiteral("Measured"),
                                      ProgramEdition(forms_).MeasuredHint);
    Button3 = MakeButton<QPushButton>(GroupBox4, QStringLiteral("Join"));
    // Default buttons like "x -> o": Enter presses the first enabled one.
    Button2->setDefault(true);
    Button3->setDefault(true);
    row->addWidget(Button2);
    row->addWidget(Button3);
    return GroupBox4;
}

QGroupBox* TFSheet::BuildJoiningGroup()
{
    GroupBox2 = MakeGroup(Panel1, QStringLiteral("New joining seg"));
    GroupBox2->setAutoFillBackground(true);
    auto* grid = new QGridLayout(GroupBox2);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    ComboBox2 = new QComboBox(GroupBox2);
    ComboBox2->addItems({QStringLiteral("Line"), QStringLiteral("ArcX"), QStringLiteral("ArcO"),
                         QStringLiteral("Rectangle")});
    // The combo and, below, all three buttons start disabled. The grey palette is set on the combo
    // itself, so it stays when the combo is enabled later.
    ComboBox2->setEnabled(false);
    QPalette grey = ComboBox2->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    ComboBox2->setPalette(grey);
    // The caption shows 360, the same angle SheetState gives Drawing.ArcAngle at construction.
    AngleBtn = MakeButton<QPushButton>(GroupBox2, QStringLiteral("angle = 360"),
                                       QStringLiteral("Arc angle"));
    SaveBtn = MakeButton<QPushButton>(GroupBox2, QStringLiteral("Save"),
                                      QStringLiteral("Insert new segment"));
    JngCancel = MakeButton<QPushButton>(GroupBox2, QStringLiteral("Cancel"),
                                        QStringLiteral("Insert new segment"));
    SaveBtn->setDefault(true);
    JngCancel->setDefault(true);
    AngleBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
    JngCancel->setEnabled(false);
    grid->addWidget(ComboBox2, 0, 0, 1, 2);
    grid->addWidget(AngleBtn, 1, 0, 1, 2);
    grid->addWidget(SaveBtn, 2, 0);
    grid->addWidget(JngCancel, 2, 1);
    return GroupBox2;
}

// One row of a fixed 31-pixel height. It holds cells for O, X and the O-X segment, each a label
// with small buttons, then the pixel-size label, then the area button A.
void TFSheet::BuildStatusBar()
{
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(StatusBarHeightPx);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    auto small = [this](QWidget* parent, const QString& caption, const QString& hint) {
        auto* b = MakeButton<QToolButton>(parent, caption, hint);
        SetSmallButtonSize(*b);
        return b;
    };
    // Each placeholder is the widest text of its kind, so the cell's floor is set from it.
    Panel4 = MakeStatusPanel(Panel2, Label3, QStringLiteral("O = Point #9999 "));
    EdPtOBtn = small(Panel4, QStringLiteral("..."), QStringLiteral("Point O details"));
    EdTxtBtnO = small(Panel4, QStringLiteral("T"), QStringLiteral("Text at O-cursor"));
    Panel4->layout()->addWidget(EdPtOBtn);
    Panel4->layout()->addWidget(EdTxtBtnO);
    Panel5 = MakeStatusPanel(Panel2, Label1, QStringLiteral("X = Point #9999 "));
    EdPtXBtn = small(Panel5, QStringLiteral("..."), QStringLiteral("Point X details"));
    EdTxtBtnX = small(Panel5, QStringLiteral("T"), QStringLiteral("Text at X-cursor"));
    Panel5->layout()->addWidget(EdPtXBtn);
    Panel5->layout()->addWidget(EdTxtBtnX);
    Panel6 = MakeStatusPanel(Panel2, Label2, QStringLiteral("O-X = Segment #9999 "));
    Label4 = new QLabel(QStringLiteral("Length = "), Panel6);
    // The length value gets its own floor from a five-digit placeholder.
    Label6 = new QLabel(QStringLiteral("99999"), Panel6);
    KeepDesignedWidth(*Label6);
    EdSegBtn = small(Panel6, QStringLiteral("..."), QStringLiteral("Show segment details"));
    delsegbtn = small(Panel6, QStringLiteral("x"), QStringLiteral("Delete segment"));
    // The casts give the initializer list one element type, QWidget pointer.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(EdSegBtn), static_cast<QWidget*>(delsegbtn)})
        Panel6->layout()->addWidget(w);
    Label5 = new QLabel(QStringLiteral("Pixel size 99999"), Panel2);
    KeepDesignedWidth(*Label5);
    Button1 =
        MakeButton<QPushButton>(Panel2, QStringLiteral("A"),
                                QStringLiteral("Area of rectangle with O & X at opposite corners"));
    SetSmallButtonSize(*Button1);
    row->addWidget(Panel4);
    row->addWidget(Panel5);
    row->addWidget(Panel6);
    row->addWidget(Label5);
    // With the bar under the drawing, A follows the pixel-size label directly and the stretch
    // takes the rest. Otherwise the stretch comes first and pushes A to the bar's right end.
    if (ProgramEdition(forms_).StatusBarUnderDrawing) {
        // The last panel has a width of its own, however wide the bar; its
        // text (the pixel size with its units) widens it when it needs more.
        Label5->setMinimumWidth(std::max(LastStatusPanelWidthPx, Label5->minimumWidth()));
        Label5->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(Button1);
        row->addStretch(1);
        return;
    }
    row->addStretch(1);
    row->addWidget(Button1);
}

// Commands without a submenu (Exit, Profiles, Layers, Redraw, Ellipse, Notepad, About) are plain
// actions on the bar itself. The others are menus. BuildZoomMenu is called between Text and
// Database, so Zoom takes that place on the bar.
void TFSheet::BuildMenus()
{
    QMenuBar* bar = menuBar();
    Quit1 = bar->addAction(QStringLiteral("Exit"));
    Diagram1 = bar->addMenu(QStringLiteral("Diagram"));
    Open1 = Diagram1->addAction(QStringLiteral("Open"));
    New1 = Diagram1->addAction(QStringLiteral("New"));
    Close1 = Diagram1->addAction(QStringLiteral("Close"));
    Delete1 = Diagram1->addAction(QStringLiteral("Delete"));
    Diagramdetails1 = Diagram1->addMenu(QStringLiteral("Details"));
    Rename1 = Diagramdetails1->addAction(QStringLiteral("Name"));
    Units1 = Diagramdetails1->addAction(QStringLiteral("Units"));
    Notes1 = Diagramdetails1->addAction(QStringLiteral("Notes"));
    Export1 = Diagram1->addMenu(QStringLiteral("Export diagram"));
    toClipboard1 = Export1->addAction(QStringLiteral("to Clipboard"));
    toPrinter1 = Export1->addAction(QStringLiteral("to Printer"));
    toBMPfile1 = Export1->addAction(QStringLiteral("to BMP file"));
    toCSVfile1 = Export1->addAction(QStringLiteral("to CSV file"));
    // Printer, BMP and CSV export start disabled; Clipboard is the only export enabled from the
    // start.
    for (QAction* a : {toPrinter1, toBMPfile1, toCSVfile1})
        a->setEnabled(false);
    Profiles1 = bar->addAction(QStringLiteral("Profiles"));
    Layers1 = bar->addAction(QStringLiteral("Layers"));
    Draw1 = bar->addAction(QStringLiteral("Redraw"));
    AddText1 = bar->addMenu(QStringLiteral("Text"));
    extatX1 = AddText1->addAction(QStringLiteral("Text at X"));
    Diagramnotes1 = AddText1->addAction(QStringLiteral("Diagram notes"));
    BuildZoomMenu();
    Database1 = bar->addMenu(QStringLiteral("Database"));
    Healthcheck1 = Database1->addAction(QStringLiteral("Healthcheck"));
    exportFB1 =
        Database1->addAction(QStringLiteral("Export to Firebird (for upgrade to Scalora2)"));
    Seek1 = bar->addMenu(QStringLiteral("Search"));
    forPoint1 = Seek1->addAction(QStringLiteral("for Point"));
    forSegment1 = Seek1->addAction(QStringLiteral("for Segment"));
    Ellipse1 = bar->addAction(QStringLiteral("Ellipse"));
    Options1 = bar->addMenu(QStringLiteral("Options"));
    Flashtime1 = Options1->addAction(QStringLiteral("Flash interval"));
    estFlash1 = Options1->addAction(QStringLiteral("Test Flash"));
    Notepad1 = bar->addAction(QStringLiteral("Notepad"));
    About1 = bar->addAction(QStringLiteral("About"));
}

// x 1/2 is a submenu whose own menu action is checkable and joins the exclusive group with x 1 to
// x 4, so at most one of the five is ticked. The five margin commands inside the submenu are plain
// actions outside the group.
void TFSheet::BuildZoomMenu()
{
    Zoom1 = menuBar()->addMenu(QStringLiteral("Zoom"));
    ZoomGroup = new QActionGroup(this);
    ZoomGroup->setExclusive(true);
    zoomxhalf = Zoom1->addMenu(QStringLiteral("x 1/2"));
    zoomxhalf->menuAction()->setCheckable(true);
    ZoomGroup->addAction(zoomxhalf->menuAction());
    centred = zoomxhalf->addAction(QStringLiteral("Centred (extend all margins)"));
    shleft = zoomxhalf->addAction(QStringLiteral("Shift left (extend right margin)"));
    shright = zoomxhalf->addAction(QStringLiteral("Shift right (extend left margin)"));
    shup = zoomxhalf->addAction(QStringLiteral("Shift up (extend bottom margin)"));
    shdown = zoomxhalf->addAction(QStringLiteral("Shift down (extend top margin)"));
    auto tick = [this](const QString& caption) {
        QAction* a = Zoom1->addAction(caption);
        a->setCheckable(true);
        ZoomGroup->addAction(a);
        return a;
    };
    zoomx1 = tick(QStringLiteral("x 1"));
    zoomx2 = tick(QStringLiteral("x 2"));
    zoomx3 = tick(QStringLiteral("x 3"));
    zoomx4 = tick(QStringLiteral("x 4"));
    // The window starts with x 1 as the zoom in force. This call must come after the tick calls
    // above, because zoomx1 is null until they run.
    TickZoom(zoomx1);
}

// Builds the whole window once, in this order: drawing area, side panel, status bar, central
// layout, menus.
void TFSheet::FormCreate()
{
    Panel3 = new QWidget(this);
    ScrollBox1 = new QScrollArea(Panel3);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    Image1 = new SheetImage(Sheet.Bitmap, ScrollBox1);
    ScrollBox1->setWidget(Image1);
    auto* drawingArea = new QVBoxLayout(Panel3);
    drawingArea->setContentsMargins(0, 0, 0, 0);
    drawingArea->setSpacing(0);
    drawingArea->addWidget(ScrollBox1, 1);
    BuildSidePanel();
    BuildStatusBar();
    auto* central = new QWidget(this);
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    // Stretch factor 1 gives the drawing area all the width that the fixed-width side panel leaves
    // free.
    top->addWidget(Panel3, 1);
    top->addWidget(Panel1);
    rows->addLayout(top, 1);
    // Under the scroll box, beside the side panel, or across the window.
    if (ProgramEdition(forms_).StatusBarUnderDrawing)
        drawingArea->addWidget(Panel2);
    else
        rows->addWidget(Panel2);
    // menuBar() creates the bar on its first call, so BuildMenus needs nothing set up for it
    // beforehand.
    setCentralWidget(central);
    BuildMenus();
}
