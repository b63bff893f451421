/*
 * A dialog for editing a report template, which keeps the whole template and the current page,
 * band and object selection in one State value. Each edit copies that state, changes m_state in
 * place and pushes a Change holding both copies onto a QUndoStack. Pushing, undo and redo all go
 * through apply(), which clamps the selection, syncs the page tabs, lays out the canvas again and
 * refreshes the property panel and buttons. Panel widgets feed editObject and editBand, which do
 * nothing while refreshPanel writes model values back into them. Merge keys fold a run of edits to
 * one field into a single undo step. Saving writes the template and marks the stack clean, and
 * closing asks to save while it is not clean.
 */
#include "app/reportdesigner.h"

#include "app/reportdesignercanvas.h"
#include "common/messages.h"
#include "common/uiport.h"
#include "output/report/report.h"
#include "output/report/templatefile.h"
#include "output/stylefont.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pavrel {

using namespace report;

namespace {

// QUndoStack drops the oldest steps beyond this count. It must be set while the stack is still
// empty, which the constructor does before any push.
constexpr int kUndoLimit = 200;

// Builds a QFont from the stored name, style bits and size. The size is clamped to at least 1 pt,
// so a zero or negative size from a file still gives a font the dialog can show.
QFont qFontOf(const ReportFont& f)
{
    QFont font = fontWithStyleBits(QFont(f.name), f.style);
    font.setPointSizeF(std::max(1.0, f.sizePt));
    return font;
}

// The font as a template file keeps it: whole pixels at 96 dpi, so sizes go in steps of 0.75 pt.
ReportFont reportFontOf(const QFont& font, const QColor& colour)
{
    ReportFont f;
    f.name = font.family();
    // A font set in pixels reports a negative point size, so its pixel size is converted to points
    // instead.
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * PointsPerPixel;
    // Rounds to whole pixels, with at least one. For example 10 pt / 0.75 = 13.33, which rounds to
    // 13 px and is stored as 9.75 pt.
    f.sizePt = std::max(1.0, std::round(pt / PointsPerPixel)) * PointsPerPixel;
    // Only these four style flags are kept; other QFont attributes are dropped.
    f.style = (font.bold() ? StyleBold : 0) | (font.italic() ? StyleItalic : 0) |
              (font.underline() ? StyleUnderline : 0) | (font.strikeOut() ? StyleStrikeOut : 0);
    f.color = colour;
    return f;
}

QString sizeText(double pt)
{
    return QString::number(pt, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Tries prefix1, prefix2 and so on, returning the first name that neither findObject nor findBand
// reports in the template. Objects and bands therefore never share a generated name.
QString uniqueName(const ReportTemplate& tmpl, const QString& prefix)
{
    for (int n = 1;; ++n) {
        QString name = prefix + QString::number(n);
        if (!tmpl.findObject(name) && !tmpl.findBand(name))
            return name;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One undoable step: the whole state before and after it.

class ReportDesigner::Change : public QUndoCommand
{
public:
    // Holds full snapshots rather than deltas, so undo restores the template and the selection
    // together.
    Change(ReportDesigner& designer, State before, State after, QString mergeKey)
        : m_designer(designer), m_before(std::move(before)), m_after(std::move(after)), m_key(std::move(mergeKey))
    {
    }
    // QUndoStack merges only commands with equal ids other than -1. Keyless changes therefore
    // never merge, and all keyed ones share id 1 so that mergeWith can compare their keys.
    int id() const override { return m_key.isEmpty() ? -1 : 1; }
    // Called for the next pushed command while this one is on top. On equal keys this step keeps
    // its own before-state and takes the newer after-state, so a run of typing undoes to the text
    // as it was before the run began.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const Change*>(other);
        if (next->m_key != m_key)
            return false;
        m_after = next->m_after;
        return true;
    }
    // QUndoStack also calls redo() on push, so pushing a Change is what applies and displays an
    // edit.
    void undo() override { m_designer.apply(m_before); }
    void redo() override { m_designer.apply(m_after); }

private:
    ReportDesigner& m_designer;
    State m_before;
    State m_after;
    QString m_key;
};

// ---------------------------------------------------------------------------------------------

ReportDesigner::ReportDesigner(Shell& shell, ReportTemplate tmpl, QString savePath, const QString& title,
                               QWidget* parent)
    : QDialog(parent), m_shell(shell), m_savePath(std::move(savePath)), m_title(title), m_undo(new QUndoStack(this))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    // A template with no pages is replaced by the starter template under the same name, so page 0
    // always exists afterwards.
    m_state.tmpl = std::move(tmpl);
    if (m_state.tmpl.pages.empty())
        m_state.tmpl = emptyTemplate(m_state.tmpl.name);
    m_undo->setUndoLimit(kUndoLimit);
    // "[*]" is where Qt shows the modified mark once setWindowModified(true) is called.
    setWindowTitle(m_title + QStringLiteral("[*]"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buildToolBar());

    m_pages = new QTabBar(this);
    m_pages->setObjectName(QStringLiteral("Designer_Pages"));
    for (size_t i = 0; i < m_state.tmpl.pages.size(); ++i) {
        const QString name = m_state.tmpl.pages[i].name;
        // Unnamed pages get a 1-based tab label.
        m_pages->addTab(name.isEmpty() ? QString::number(i + 1) : name);
    }
    // The tab bar is hidden when there is only one page.
    m_pages->setVisible(m_pages->count() > 1);
    // A user's tab switch goes to showPage. apply() blocks this signal when it moves the tab
    // itself.
    connect(m_pages, &QTabBar::currentChanged, this, &ReportDesigner::showPage);
    layout->addWidget(m_pages);

    auto* body = new QHBoxLayout;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Designer_Scroll"));
    m_canvas = new Canvas(*this, m_scroll);
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    body->addWidget(m_scroll, 1);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Designer_Properties"));
    buildPanel(panel);
    body->addWidget(panel);
    layout->addLayout(body, 1);

    addShortcuts();
    // The window's modified mark follows the stack's clean state, which becomes clean again when
    // undo or redo returns to the saved step. The "Saved" status text is cleared as soon as
    // anything differs from the file.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowModified(!clean);
        if (!clean)
            m_status->clear();
    });
    // Every push, undo or redo moves the index, so the Undo and Redo buttons are re-enabled here.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { refreshActions(); });

    resize(1180, 900);
    // No apply() has run yet, so the first layout and panel fill are done by hand.
    m_canvas->relayout();
    refreshPanel();
    refreshActions();
    m_canvas->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // The undo stack is a child: QWidget's destructor deletes it after this window is gone, and
    // clearing it then signals into refreshActions() on a half-destroyed object.
    disconnect(m_undo, nullptr, this, nullptr);
}

QHBoxLayout* ReportDesigner::buildToolBar()
{
    const Language& lang = m_shell.lang;
    auto* bar = new QHBoxLayout;
    // Makes a text-only tool button whose tooltip repeats its label, and adds it to the bar in
    // call order.
    const auto tool = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    const QString plus = QStringLiteral("+ ");
    connect(tool("Designer_AddText", plus + lang.UiText(designertext::Text)), &QToolButton::clicked, this,
            [this] { addObject(ObjectKind::Text); });
    connect(tool("Designer_AddPicture", plus + lang.UiText(designertext::Picture)), &QToolButton::clicked, this,
            [this] { addObject(ObjectKind::Picture); });
    connect(tool("Designer_AddLine", plus + lang.UiText(designertext::Line)), &QToolButton::clicked, this,
            [this] { addObject(ObjectKind::Line); });
    // Kept as a member so refreshActions can disable it when no object is selected.
    m_deleteButton = tool("Designer_Delete", lang.UiText(designertext::Delete));
    connect(m_deleteButton, &QToolButton::clicked, this, &ReportDesigner::deleteSelected);
    bar->addSpacing(12);
    m_undoButton = tool("Designer_Undo", lang.UiText(designertext::Undo));
    m_redoButton = tool("Designer_Redo", lang.UiText(designertext::Redo));
    // The buttons drive the stack directly, and the stack reaches apply() through Change::undo and
    // redo.
    connect(m_undoButton, &QToolButton::clicked, m_undo, &QUndoStack::undo);
    connect(m_redoButton, &QToolButton::clicked, m_undo, &QUndoStack::redo);
    bar->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Designer_Status"));
    bar->addWidget(m_status);
    connect(tool("Designer_Save", lang.UiText(designertext::Save)), &QToolButton::clicked, this, [this] { save(); });
    // Close goes through reject(), which asks about unsaved changes first.
    connect(tool("Designer_Close", lang.UiText(designertext::Close)), &QToolButton::clicked, this,
            &ReportDesigner::reject);
    return bar;
}

void ReportDesigner::addShortcuts()
{
    // This shortcut reaches the stack even from the text field, because eventFilter stops that
    // field from claiming the undo keys.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, m_undo, &QUndoStack::undo);
    // Redo answers to the keys of every desktop, not only to those of the one in use.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    for (const QKeySequence& key : redoKeys) {
        auto* redo = new QShortcut(key, this);
        connect(redo, &QShortcut::activated, m_undo, &QUndoStack::redo);
    }
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    // Ctrl+S saves without closing; a cancelled save dialog leaves things as they were.
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
}

ReportTemplate ReportDesigner::emptyTemplate(const QString& name)
{
    // The band top and height values are in the same pixel units that the panel converts with
    // pxToMm. The title band covers 20 to 80 and the footer covers 200 to 240.
    ReportTemplate t;
    t.name = name;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.top = 20;
    title.height = 60;
    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.top = 200;
    footer.height = 40;
    page.bands = {title, footer};
    t.pages.push_back(page);
    return t;
}

bool ReportDesigner::isModified() const
{
    // Not clean means the template differs from the last save. Undoing back to the saved step
    // counts as unmodified again.
    return !m_undo->isClean();
}

ReportPage* ReportDesigner::page(State& s) const
{
    // Each accessor returns null for an index of -1, an index out of range or a missing parent. A
    // stale index after undo or delete therefore reads as "nothing selected" rather than as an
    // invalid element.
    return s.page >= 0 && s.page < int(s.tmpl.pages.size()) ? &s.tmpl.pages[s.page] : nullptr;
}

ReportBand* ReportDesigner::band(State& s) const
{
    ReportPage* p = page(s);
    return p && s.band >= 0 && s.band < int(p->bands.size()) ? &p->bands[s.band] : nullptr;
}

ReportObject* ReportDesigner::object(State& s) const
{
    ReportBand* b = band(s);
    return b && s.object >= 0 && s.object < int(b->objects.size()) ? &b->objects[s.object] : nullptr;
}

const ReportObject* ReportDesigner::selectedObjectModel() const
{
    // The accessor only reads s; const_cast lets the non-const helper serve this const query.
    return object(const_cast<State&>(m_state));
}

QWidget* ReportDesigner::canvas() const
{
    return m_canvas;
}

QRect ReportDesigner::objectRect(const QString& name) const
{
    const ReportPage* p = m_canvas->page();
    if (!p)
        return {};
    // Each canvas box names a band by its index in the canvas's current page. Only bands the
    // canvas laid out are searched, so objects on other pages give an empty rect.
    for (const Canvas::Box& box : m_canvas->boxes())
        for (const ReportObject& o : p->bands[box.band].objects)
            if (o.name == name)
                return Canvas::objectRect(box, o).normalized().toRect();
    return {};
}

QRect ReportDesigner::bandRect(const QString& name) const
{
    const ReportPage* p = m_canvas->page();
    if (!p)
        return {};
    for (const Canvas::Box& box : m_canvas->boxes())
        if (p->bands[box.band].name == name)
            return box.body.toRect();
    return {};
}

QString ReportDesigner::mergeKey(const char* field) const
{
    // For example field "left", run 3, page 0, band 1 and object 2 give "left/3/0/1/2". Changing
    // the selection, the field or the run changes the key and so starts a new undo step.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(QLatin1String(field))
        .arg(m_mergeRun)
        .arg(m_state.page)
        .arg(m_state.band)
        .arg(m_state.object);
}

void ReportDesigner::edit(const std::function<void(State&)>& change, const QString& mergeKey)
{
    // The snapshot must be taken before change() runs, because change() mutates m_state directly.
    State before = m_state;
    change(m_state);
    record(std::move(before), mergeKey);
}

void ReportDesigner::record(State before, const QString& mergeKey)
{
    // Only the template is compared. A change that merely moves the selection leaves no undo step
    // but is still shown through apply().
    if (before.tmpl == m_state.tmpl) {
        apply(m_state);
        return;
    }
    // push() calls Change::redo, which applies the after-state and refreshes everything. When the
    // key matches the top step, the two are merged.
    m_undo->push(new Change(*this, std::move(before), m_state, mergeKey));
}

void ReportDesigner::apply(const State& state)
{
    // Skips the self-copy when called with m_state itself, as record and showPage do.
    if (&state != &m_state)
        m_state = state;
    const int pages = int(m_state.tmpl.pages.size());
    // Keeps page in range, and at 0 even when there are no pages.
    m_state.page = std::clamp(m_state.page, 0, std::max(0, pages - 1));
    // After an undo removes the selected band or object, the stale index is reset here to -1.
    if (!band(m_state))
        m_state.band = -1;
    if (!object(m_state))
        m_state.object = -1;
    // Ends any drag in progress so it cannot go on acting on indices from the previous state.
    m_canvas->cancelDrag();
    if (m_pages->currentIndex() != m_state.page) {
        // Blocked so that syncing the tab does not call showPage, which would clear the selection
        // just restored by undo.
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(m_state.page);
    }
    m_canvas->relayout();
    refreshPanel();
    refreshActions();
}

void ReportDesigner::select(int band, int object)
{
    // Selection alone is not an undoable edit. It only repaints, without a relayout, and an object
    // is never kept without its band.
    m_state.band = band;
    m_state.object = band >= 0 ? object : -1;
    m_canvas->update();
    refreshPanel();
    refreshActions();
}

void ReportDesigner::showPage(int page)
{
    // Starts a new merge run so nothing typed on the new page merges into a step begun before the
    // switch.
    newMergeRun();
    m_state.page = page;
    m_state.band = m_state.object = -1;
    apply(m_state);
}

void ReportDesigner::addObject(ObjectKind kind)
{
    ReportPage* p = page(m_state);
    // Does nothing without a page or with a page that has no bands, since the new object needs a
    // band to go into.
    if (!p || p->bands.empty())
        return;
    newMergeRun();
    edit([kind](State& s) {
        ReportPage& pg = s.tmpl.pages[s.page];
        if (s.band < 0)
            s.band = bandOrder(pg).front();
        ReportObject o;
        o.kind = kind;
        switch (kind) {
        case ObjectKind::Text:
            o.name = uniqueName(s.tmpl, QStringLiteral("Memo"));
            // Default sizes are in pixels at the band's origin: 94×19 for text, 64×64 for a
            // picture, and a 94-wide line of zero height.
            o.rect = QRectF(0, 0, 94, 19);
            break;
        case ObjectKind::Picture:
            o.name = uniqueName(s.tmpl, QStringLiteral("Picture"));
            o.rect = QRectF(0, 0, 64, 64);
            break;
        case ObjectKind::Line:
            o.name = uniqueName(s.tmpl, QStringLiteral("Line"));
            o.rect = QRectF(0, 0, 94, 0);
            break;
        }
        auto& objects = pg.bands[s.band].objects;
        objects.push_back(o);
        // The new object becomes the selection, so the panel shows it straight away.
        s.object = int(objects.size()) - 1;
    });
    // Focus returns to the canvas so the arrow keys move the new object at once.
    m_canvas->setFocus();
}

void ReportDesigner::deleteSelected()
{
    if (!object(m_state))
        return;
    newMergeRun();
    edit([this](State& s) {
        auto& objects = band(s)->objects;
        // The band stays selected after the erase, so the panel falls back to the band's
        // properties.
        objects.erase(objects.begin() + s.object);
        s.object = -1;
    });
}

namespace {

QDoubleSpinBox* newSpin(const char* name, QWidget* parent, double min, double max, int decimals)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setDecimals(decimals);
    // Steps by 0.5 when decimals are shown and by 1 otherwise.
    s->setSingleStep(decimals ? 0.5 : 1);
    // With keyboard tracking off, valueChanged fires on Enter, focus loss or a step rather than on
    // each typed digit. A typed number becomes one edit instead of one edit per character.
    s->setKeyboardTracking(false);
    return s;
}

QLabel* newLabel(const Language& lang, int line, QWidget* parent)
{
    return new QLabel(lang.UiText(line), parent);
}

} // namespace

void ReportDesigner::buildPanel(QWidget* panel)
{
    // The property panel has a fixed width of 300 px beside the scroll area, which takes the
    // remaining stretch.
    panel->setFixedWidth(300);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(6, 0, 0, 0);
    m_name = new QLabel(panel);
    m_name->setObjectName(QStringLiteral("Designer_Name"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    v->addWidget(m_name);
    v->addWidget(buildObjectBox(panel));
    v->addWidget(buildBandBox(panel));
    v->addStretch(1);

    connectObjectBox();
    connectBandBox();
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

QWidget* ReportDesigner::buildObjectBox(QWidget* panel)
{
    const Language& lang = m_shell.lang;
    const auto label = [&](int line, QWidget* parent) { return newLabel(lang, line, parent); };
    m_objectBox = new QWidget(panel);
    auto* g = new QGridLayout(m_objectBox);
    g->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    g->addWidget(label(designertext::Text, m_objectBox), r++, 0, 1, 4);
    m_text = new QPlainTextEdit(m_objectBox);
    m_text->setObjectName(QStringLiteral("Designer_Text"));
    m_text->setFixedHeight(90);
    // The edit's own undo stays off, so typed text is undone only through the designer's stack.
    m_text->setUndoRedoEnabled(false); // the designer's own undo takes every change
    // Lets eventFilter take the undo and redo key presses away from the text field.
    m_text->installEventFilter(this);
    g->addWidget(m_text, r++, 0, 1, 4);
    // Positions and sizes in millimetres, as page sizes and margins.
    m_left = newSpin("Designer_Left", m_objectBox, -2000, 2000, 1);
    // Values are shown in millimetres with one decimal and converted to pixels when stored.
    m_top = newSpin("Designer_Top", m_objectBox, -2000, 2000, 1);
    m_width = newSpin("Designer_Width", m_objectBox, -2000, 2000, 1);
    m_height = newSpin("Designer_Height", m_objectBox, -2000, 2000, 1);
    g->addWidget(label(designertext::Left, m_objectBox), r, 0);
    g->addWidget(m_left, r, 1);
    g->addWidget(label(designertext::Top, m_objectBox), r, 2);
    g->addWidget(m_top, r++, 3);
    g->addWidget(label(designertext::Width, m_objectBox), r, 0);
    g->addWidget(m_width, r, 1);
    g->addWidget(label(designertext::Height, m_objectBox), r, 2);
    g->addWidget(m_height, r++, 3);
    g->addWidget(label(designertext::FontKind, m_objectBox), r++, 0, 1, 4);
    m_font = new QPushButton(m_objectBox);
    m_font->setObjectName(QStringLiteral("Designer_Font"));
    g->addWidget(m_font, r++, 0, 1, 4);
    m_fontColour = new QPushButton(lang.UiText(designertext::FontColour), m_objectBox);
    m_fontColour->setObjectName(QStringLiteral("Designer_FontColour"));
    g->addWidget(m_fontColour, r++, 0, 1, 4);
    g->addWidget(label(designertext::Alignment, m_objectBox), r++, 0, 1, 4);
    buildAlignment();
    g->addWidget(m_hAlign, r, 0, 1, 2);
    g->addWidget(m_vAlign, r++, 2, 1, 2);
    m_wordWrap = new QCheckBox(lang.UiText(designertext::WordWrap), m_objectBox);
    m_wordWrap->setObjectName(QStringLiteral("Designer_WordWrap"));
    g->addWidget(m_wordWrap, r++, 0, 1, 4);
    m_frame = new QCheckBox(lang.UiText(designertext::Frame), m_objectBox);
    m_frame->setObjectName(QStringLiteral("Designer_Frame"));
    // Frame width is stored as entered, without conversion to millimetres.
    m_frameWidth = newSpin("Designer_FrameWidth", m_objectBox, 0, 20, 1);
    m_frameWidth->setToolTip(lang.UiText(designertext::Width));
    g->addWidget(m_frame, r, 0, 1, 2);
    g->addWidget(m_frameWidth, r++, 2, 1, 2);
    m_objectPrinted = new QCheckBox(lang.UiText(designertext::Printed), m_objectBox);
    m_objectPrinted->setObjectName(QStringLiteral("Designer_ObjectPrinted"));
    g->addWidget(m_objectPrinted, r++, 0, 1, 4);
    return m_objectBox;
}

void ReportDesigner::buildAlignment()
{
    const Language& lang = m_shell.lang;
    m_hAlign = new QComboBox(m_objectBox);
    m_hAlign->setObjectName(QStringLiteral("Designer_HAlign"));
    // Each item carries its enum value, so refreshPanel can find the row with findData and the
    // handlers can read the value back with itemData.
    m_hAlign->addItem(lang.UiText(designertext::Left), int(HAlign::Left));
    m_hAlign->addItem(lang.UiText(designertext::Centre), int(HAlign::Center));
    m_hAlign->addItem(lang.UiText(designertext::Right), int(HAlign::Right));
    m_hAlign->addItem(lang.UiText(designertext::Justify), int(HAlign::Block));
    m_vAlign = new QComboBox(m_objectBox);
    m_vAlign->setObjectName(QStringLiteral("Designer_VAlign"));
    m_vAlign->addItem(lang.UiText(designertext::AlignTop), int(VAlign::Top));
    m_vAlign->addItem(lang.UiText(designertext::Centre), int(VAlign::Center));
    m_vAlign->addItem(lang.UiText(designertext::AlignBottom), int(VAlign::Bottom));
}

QWidget* ReportDesigner::buildBandBox(QWidget* panel)
{
    const Language& lang = m_shell.lang;
    m_bandBox = new QWidget(panel);
    auto* bg = new QGridLayout(m_bandBox);
    bg->setContentsMargins(0, 0, 0, 0);
    m_dataSet = new QLabel(m_bandBox);
    m_dataSet->setObjectName(QStringLiteral("Designer_DataSet"));
    bg->addWidget(m_dataSet, 0, 0, 1, 2);
    // Band height is entered in millimetres, from 0 to 2000 with one decimal.
    m_bandHeight = newSpin("Designer_BandHeight", m_bandBox, 0, 2000, 1);
    bg->addWidget(newLabel(lang, designertext::Height, m_bandBox), 1, 0);
    bg->addWidget(m_bandHeight, 1, 1);
    m_bandPrinted = new QCheckBox(lang.UiText(designertext::Printed), m_bandBox);
    m_bandPrinted->setObjectName(QStringLiteral("Designer_BandPrinted"));
    bg->addWidget(m_bandPrinted, 2, 0, 1, 2);
    return m_bandBox;
}

void ReportDesigner::editObject(const char* field, std::function<void(ReportObject&)> change)
{
    // While refreshPanel writes model values into the widgets, their change signals must not turn
    // into edits. Without an object selected there is nothing to change.
    if (m_refreshing || !object(m_state))
        return;
    // The merge key is built from the selection before the edit, so a run stays tied to one object
    // and field.
    edit([this, change = std::move(change)](State& s) { change(*object(s)); }, mergeKey(field));
    m_canvas->relayout();
}

void ReportDesigner::editBand(const char* field, std::function<void(ReportBand&)> change)
{
    // Same guard as editObject, for the selected band.
    if (m_refreshing || !band(m_state))
        return;
    edit([this, change = std::move(change)](State& s) { change(*band(s)); }, mergeKey(field));
}

void ReportDesigner::connectObjectBox()
{
    // textChanged fires for each keystroke. The shared "text" key merges a run of typing into one
    // undo step.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        editObject("text", [text](ReportObject& o) { o.text = text; });
    });
    connect(m_left, &QDoubleSpinBox::valueChanged, this,
            [this](double mm) { editObject("left", [mm](ReportObject& o) { o.rect.moveLeft(mmToPx(mm)); }); });
    connect(m_top, &QDoubleSpinBox::valueChanged, this,
            [this](double mm) { editObject("top", [mm](ReportObject& o) { o.rect.moveTop(mmToPx(mm)); }); });
    connect(m_width, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        editObject("width", [mm](ReportObject& o) {
            // Lines may take any width, including zero or negative. Other objects are kept at
            // least kMinSize wide.
            o.rect.setWidth(o.kind == ObjectKind::Line ? mmToPx(mm) : std::max(kMinSize, mmToPx(mm)));
        });
    });
    connect(m_height, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        editObject("height", [mm](ReportObject& o) {
            o.rect.setHeight(o.kind == ObjectKind::Line ? mmToPx(mm) : std::max(kMinSize, mmToPx(mm)));
        });
    });
    // activated fires only for user choices, not for setCurrentIndex in refreshPanel.
    connect(m_hAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = HAlign(m_hAlign->itemData(i).toInt());
        editObject("halign", [a](ReportObject& o) { o.hAlign = a; });
    });
    connect(m_vAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = VAlign(m_vAlign->itemData(i).toInt());
        editObject("valign", [a](ReportObject& o) { o.vAlign = a; });
    });
    // clicked, unlike toggled, is not emitted by setChecked, so refreshing the panel cannot record
    // edits.
    connect(m_wordWrap, &QCheckBox::clicked, this,
            [this](bool on) { editObject("wrap", [on](ReportObject& o) { o.wordWrap = on; }); });
    connect(m_frame, &QCheckBox::clicked, this, [this] {
        // A click always goes to all sides from any partial or empty set, and goes to no sides
        // only from all sides.
        editObject("frame", [](ReportObject& o) { o.frameSides = o.frameSides == FrameAll ? 0 : int(FrameAll); });
    });
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double px) { editObject("frame-width", [px](ReportObject& o) { o.frameWidth = px; }); });
    connect(m_objectPrinted, &QCheckBox::clicked, this,
            [this](bool on) { editObject("visible", [on](ReportObject& o) { o.visible = on; }); });
    connect(m_font, &QPushButton::clicked, this, &ReportDesigner::chooseFont);
    connect(m_fontColour, &QPushButton::clicked, this, &ReportDesigner::chooseFontColour);
}

void ReportDesigner::connectBandBox()
{
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        // A band's height is never stored as negative.
        editBand("band-height", [mm](ReportBand& b) { b.height = std::max(0.0, mmToPx(mm)); });
    });
    connect(m_bandPrinted, &QCheckBox::clicked, this,
            [this](bool on) { editBand("band-visible", [on](ReportBand& b) { b.visible = on; }); });
}

namespace {

// Writes only when the value differs by at least half a unit in the last shown decimal. With one
// decimal the threshold is 0.05, so a stored 25.42 mm leaves a displayed 25.4 untouched.
void setSpin(QDoubleSpinBox* spin, double value)
{
    // Setting an equal value would still rewrite the field under the user's cursor.
    if (std::abs(spin->value() - value) >= 0.5 * std::pow(10.0, -spin->decimals()))
        spin->setValue(value);
}

} // namespace

void ReportDesigner::refreshPanel()
{
    // Held true for the whole refresh so that the spins' valueChanged signals are ignored.
    m_refreshing = true;
    const ReportBand* b = band(m_state);
    const ReportObject* o = object(m_state);
    m_name->setText(o ? o->name : b ? b->name : QString());
    m_objectBox->setVisible(o != nullptr);
    // The band's fields are shown only when a band is selected without an object.
    m_bandBox->setVisible(b != nullptr && o == nullptr);
    if (o) {
        const bool text = o->kind == ObjectKind::Text;
        // Rewritten only when it differs, because setPlainText would move the cursor to the start
        // while the user is typing.
        if (m_text->toPlainText() != o->text)
            m_text->setPlainText(o->text);
        setSpin(m_left, pxToMm(o->rect.left()));
        setSpin(m_top, pxToMm(o->rect.top()));
        setSpin(m_width, pxToMm(o->rect.width()));
        setSpin(m_height, pxToMm(o->rect.height()));
        m_font->setText(QStringLiteral("%1, %2").arg(o->font.name, sizeText(o->font.sizePt)));
        m_hAlign->setCurrentIndex(m_hAlign->findData(int(o->hAlign)));
        m_vAlign->setCurrentIndex(m_vAlign->findData(int(o->vAlign)));
        m_wordWrap->setChecked(o->wordWrap);
        // Tristate is switched on only for a partial set of sides, so that a user click never
        // lands on the partial state.
        m_frame->setTristate(o->frameSides != 0 && o->frameSides != FrameAll);
        m_frame->setCheckState(o->frameSides == 0          ? Qt::Unchecked
                               : o->frameSides == FrameAll ? Qt::Checked
                                                           : Qt::PartiallyChecked);
        setSpin(m_frameWidth, o->frameWidth);
        m_objectPrinted->setChecked(o->visible);
        for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_font, m_fontColour, m_hAlign, m_vAlign, m_wordWrap})
            w->setEnabled(text);
        // The frame checkbox is disabled only for lines.
        m_frame->setEnabled(o->kind != ObjectKind::Line);
    } else if (b) {
        m_dataSet->setText(b->dataSet);
        // The dataset label is hidden for bands without a dataset.
        m_dataSet->setVisible(!b->dataSet.isEmpty());
        setSpin(m_bandHeight, pxToMm(b->height));
        m_bandPrinted->setChecked(b->visible);
    }
    m_refreshing = false;
}

void ReportDesigner::refreshActions()
{
    m_undoButton->setEnabled(m_undo->canUndo());
    m_redoButton->setEnabled(m_undo->canRedo());
    m_deleteButton->setEnabled(object(m_state) != nullptr);
}

void ReportDesigner::chooseFont()
{
    const ReportObject* o = object(m_state);
    if (!o)
        return;
    // The dialog starts from the object's current font.
    QFontDialog dialog(qFontOf(o->font), this);
    if (m_shell.execDialog(dialog) != QDialog::Accepted)
        return;
    // QFontDialog does not pick colours, so the object's current colour is kept. The size is
    // snapped to 0.75 pt steps by reportFontOf.
    const ReportFont chosen = reportFontOf(dialog.selectedFont(), o->font.color);
    newMergeRun();
    edit([this, chosen](State& s) { object(s)->font = chosen; });
}

void ReportDesigner::chooseFontColour()
{
    const ReportObject* o = object(m_state);
    if (!o)
        return;
    QColorDialog dialog(o->font.color, this);
    // A rejected dialog or an invalid colour leaves the object unchanged.
    if (m_shell.execDialog(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    const QColor chosen = dialog.selectedColor();
    newMergeRun();
    edit([this, chosen](State& s) { object(s)->font.color = chosen; });
}

bool ReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // The text field would keep the undo keys for itself; they belong to the designer's undo.
    if (watched == m_text && event->type() == QEvent::ShortcutOverride) {
        // Ignoring the override while returning true means the text field neither claims the key
        // nor receives it, so the key goes on to the dialog's QShortcut. Ctrl+Y and Ctrl+Shift+Z
        // are checked by hand to match the extra redo shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ReportDesigner::save()
{
    QString path = m_savePath;
    const Language& lang = m_shell.lang;
    // Without a save path the user is asked for one. The dialog starts in the proposed file's
    // folder, or in the program folder when nothing was proposed.
    if (path.isEmpty()) {
        const QFileInfo proposed(m_proposed);
        const QString startDir = m_proposed.isEmpty() ? m_shell.data.ProgramDir : proposed.absolutePath();
        QString name = proposed.fileName();
        if (name.isEmpty())
            name =
                (m_state.tmpl.name.isEmpty() ? QStringLiteral("report") : m_state.tmpl.name) + QStringLiteral(".fr3");
        const std::optional<QString> chosen = m_shell.ui.chooseSaveFile(
            lang.UiText(designertext::Save), QStringLiteral("FastReport|*.fr3|All files|*.*"), startDir, name);
        // A cancelled or empty choice saves nothing and keeps the window modified.
        if (!chosen || chosen->isEmpty())
            return false;
        path = *chosen;
        // A name typed without an extension gets ".fr3".
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".fr3");
    }
    QString error;
    // On failure the user sees the native path and any error text. The undo stack stays unclean,
    // so a later close still asks to save.
    if (!writeTemplateFile(path, m_state.tmpl, &error)) {
        ShowNotice(m_shell.ui, lang,
                   lang.UiText(designertext::NotWritten) + QStringLiteral(": ") + QDir::toNativeSeparators(path) +
                       (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')')),
                   true);
        return false;
    }
    // Later saves reuse this path without asking, and savedPath() reports it to the caller.
    m_savePath = m_savedPath = path;
    // Marking the current step clean clears the modified mark through cleanChanged.
    m_undo->setClean();
    m_status->setText(lang.UiText(designertext::Saved));
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
    return true;
}

bool ReportDesigner::maybeSave()
{
    if (m_undo->isClean())
        return true;
    // Yes returns the result of save(), so a cancelled save dialog keeps the designer open. No
    // discards the changes, and Cancel keeps the window open.
    switch (askYesNoCancel(m_shell.ui, m_shell.lang, m_shell.lang.UiText(designertext::SaveChanges), false)) {
    case Answer::Yes:
        return save();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void ReportDesigner::reject()
{
    // Escape, the Close button and the window's close box all come here, and the dialog stays open
    // unless maybeSave agrees.
    if (maybeSave())
        QDialog::reject();
}

} // namespace pavrel
