// Band layout: the bands of a report template placed on pages, record by record.

#include "output/report/report.h"

#include "output/report/report_p.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pavrel::report {

using detail::metrics;
using detail::textHeight;

namespace {

// Stand-ins for the page number and the page count, known only when the layout is done.
constexpr QChar PageMark(0xE000);
constexpr QChar TotalPagesMark(0xE001);

constexpr int MaxRecordsPerRun = 1000000;
constexpr qint64 MaxBandInstances = 5000000;

// Breaks a text into printed lines: at line breaks always, at blanks (or inside a word that is
// wider than the whole line) when wrapping.
// `cut`, when given, tells whether a word (a line, when not wrapping) is wider than the width.
QStringList wrapText(const QString& text, const QFontMetricsF& fm, double width, bool wrap, bool* cut = nullptr)
{
    QStringList lines;
    if (cut)
        *cut = false;
    if (text.isEmpty())
        return lines;
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const bool whole = (!wrap && !cut) || width <= 0 || fm.horizontalAdvance(para) <= width;
        if (!wrap || whole) {
            if (cut && !whole)
                *cut = true;
            lines << para;
            continue;
        }
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            QString word = words[i];
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= width || (line.isEmpty() && word.isEmpty())) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            // A word wider than the line is cut where it no longer fits; measured character by
            // character so that a word of any length costs its length.
            if (fm.horizontalAdvance(word) > width) {
                if (cut)
                    *cut = true;
                int start = 0;
                double used = 0;
                for (int c = 0; c < word.size(); ++c) {
                    const double w = fm.horizontalAdvance(word[c]);
                    if (used + w > width && c > start) {
                        lines << word.mid(start, c - start);
                        start = c;
                        used = 0;
                    }
                    used += w;
                }
                word = word.mid(start);
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

int dataLevel(BandKind kind)
{
    return kind == BandKind::MasterData ? 1 : kind == BandKind::DetailData ? 2 : 3;
}

bool isIdentifier(const QString& s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_')))
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

void rewrap(PreparedItem& item)
{
    item.lines = wrapText(item.text, metrics().of(item.font), item.rect.width() - 2 * item.gapX, item.wordWrap);
}

} // namespace

class Layout
{
public:
    Layout(Report& report, PreparedReport& out, int maxPages)
        : m_r(report), m_out(out), m_maxPages(std::max(1, maxPages))
    {
        m_fontFamily = m_r.variableValue(QString::fromUtf16(ReportFontVariable));
        m_now = m_r.m_now.isValid() ? m_r.m_now : QDateTime::currentDateTime();
    }

    void run()
    {
        for (const ReportPage& page : m_r.m_template.pages) {
            if (m_stopped)
                break;
            runPage(page);
        }
        if (m_out.pages.empty())
            m_out.pages.push_back(PreparedPage{QSizeF(210, 297), {}});
        fixPageNumbers();
        m_out.warnings = m_warnings.values();
        m_out.warnings.sort();
    }

    // Every band of every page once, stacked in their designed order, texts as written.
    void runDesign()
    {
        m_design = true;
        for (const ReportPage& page : m_r.m_template.pages) {
            m_page = &page;
            m_out.pages.push_back(PreparedPage{QSizeF(page.paperWidthMm, page.paperHeightMm), {}});
            m_left = mmToPx(page.leftMarginMm);
            m_y = mmToPx(page.topMarginMm);
            for (const ReportBand* b : sortedBands(page)) {
                Instance inst = build(*b);
                put(inst, m_y);
                m_y += b->height;
            }
        }
        if (m_out.pages.empty())
            m_out.pages.push_back(PreparedPage{QSizeF(210, 297), {}});
    }

private:
    static std::vector<const ReportBand*> sortedBands(const ReportPage& page)
    {
        std::vector<const ReportBand*> sorted;
        for (const ReportBand& b : page.bands)
            sorted.push_back(&b);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ReportBand* a, const ReportBand* b) { return a->top < b->top; });
        return sorted;
    }

    struct Node
    {
        const ReportBand* band = nullptr;
        const ReportBand* header = nullptr;
        const ReportBand* footer = nullptr;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    struct Active
    {
        const Node* node;
        bool headerShown = false;
    };
    struct Instance
    {
        double height = 0;
        std::vector<PreparedItem> items; // rectangles relative to the band
    };

    void warn(const QString& text) { m_warnings.insert(text); }

    bool shown(const ReportBand& band) const { return m_r.m_bandVisibility.value(band.name, band.visible); }

    // Fonts are built once per object and report run: building and measuring them is the
    // dearest part of laying out a long list.
    struct ObjectFont
    {
        QFont font;
        const QFontMetricsF* metrics = nullptr;
    };
    const ObjectFont& fontOf(const ReportObject& o)
    {
        auto it = m_fonts.find(&o);
        if (it == m_fonts.end()) {
            ObjectFont f;
            f.font = printedFont(o.font, m_fontFamily);
            f.metrics = &metrics().of(f.font);
            it = m_fonts.emplace(&o, f).first;
        }
        return it->second;
    }

    void runPage(const ReportPage& page)
    {
        m_page = &page;
        m_title = m_summary = m_pageHeader = m_pageFooter = m_columnHeader = nullptr;
        const std::vector<std::unique_ptr<Node>> roots = bandTree(sortedBands(page));

        m_firstPageOfTemplate = true;
        beginPage();
        for (const auto& root : roots) {
            if (m_stopped)
                break;
            runNode(*root);
        }
        if (m_summary && shown(*m_summary))
            placeBand(*m_summary, true);
        finishPage();
    }

    // The data bands of a page as a tree, each with its header and footer, while it is built.
    struct TreeBuild
    {
        std::vector<std::unique_ptr<Node>> roots;
        Node* lastAt[4] = {nullptr, nullptr, nullptr, nullptr};
        Node* lastData = nullptr;
        const ReportBand* pendingHeader = nullptr;
    };

    // The bands of a page in their designed order: the single bands go to their places, the
    // data bands into the tree that is returned.
    std::vector<std::unique_ptr<Node>> bandTree(const std::vector<const ReportBand*>& sorted)
    {
        TreeBuild tree;
        for (const ReportBand* b : sorted) {
            switch (b->kind) {
            case BandKind::ReportTitle:
                single(m_title, b);
                break;
            case BandKind::ReportSummary:
                single(m_summary, b);
                break;
            case BandKind::PageHeader:
                single(m_pageHeader, b);
                break;
            case BandKind::PageFooter:
                single(m_pageFooter, b);
                break;
            case BandKind::ColumnHeader:
                single(m_columnHeader, b);
                break;
            case BandKind::Header:
                tree.pendingHeader = b;
                break;
            case BandKind::Footer:
                attachFooter(tree, b);
                break;
            case BandKind::MasterData:
            case BandKind::DetailData:
            case BandKind::SubdetailData:
                addDataNode(tree, b);
                break;
            }
        }
        return std::move(tree.roots);
    }

    void single(const ReportBand*& slot, const ReportBand* b)
    {
        if (slot)
            warn(QStringLiteral("band %1 ignored: only one of its kind per page").arg(b->name));
        else
            slot = b;
    }

    void attachFooter(TreeBuild& tree, const ReportBand* b)
    {
        // The footer of the nearest data band above that has none yet: after a detail's
        // footer comes its master's.
        Node* owner = tree.lastData;
        while (owner && owner->footer)
            owner = owner->parent;
        if (owner)
            owner->footer = b;
        else
            warn(QStringLiteral("footer %1 ignored: no data band above it").arg(b->name));
    }

    void addDataNode(TreeBuild& tree, const ReportBand* b)
    {
        auto node = std::make_unique<Node>();
        node->band = b;
        node->header = tree.pendingHeader;
        tree.pendingHeader = nullptr;
        int level = dataLevel(b->kind);
        Node* parent = level > 1 ? tree.lastAt[level - 1] : nullptr;
        if (!parent)
            level = 1;
        Node* raw = node.get();
        raw->parent = parent;
        if (parent)
            parent->children.push_back(std::move(node));
        else
            tree.roots.push_back(std::move(node));
        tree.lastAt[level] = raw;
        for (int l = level + 1; l < 4; ++l)
            tree.lastAt[l] = nullptr;
        tree.lastData = raw;
    }

    void runNode(const Node& node)
    {
        const ReportBand& band = *node.band;
        ReportDataSet* ds = nullptr;
        int rows = 0;
        if (!band.dataSet.isEmpty()) {
            ds = m_r.dataSet(band.dataSet);
            if (!ds) {
                warn(QStringLiteral("dataset %1 not supplied").arg(band.dataSet));
                return;
            }
            ds->first();
            if (ds->eof())
                return;
        } else {
            rows = band.rowCount;
            if (rows <= 0)
                return;
        }
        m_active.push_back(Active{&node});
        const std::size_t me = m_active.size() - 1;
        if (node.header && shown(*node.header)) {
            // A header never stays alone at the foot of a page: it goes over with the first line.
            const double first = node.header->height + (shown(band) ? band.height : 0);
            if (m_body && m_y + first > m_bottom + 0.01) {
                finishPage();
                beginPage();
            }
            placeBand(*node.header, true);
            m_active[me].headerShown = true;
        }
        int line = 0;
        while (!m_stopped) {
            if (ds ? ds->eof() : line >= rows)
                break;
            if (line >= MaxRecordsPerRun || ++m_instances > MaxBandInstances) {
                warn(QStringLiteral("data band %1 cut after %2 records").arg(band.name).arg(line));
                break;
            }
            ++line;
            m_line = line;
            m_lineTotal = ++m_totals[&band];
            if (shown(band)) {
                if (band.startNewPage && line > 1 && m_body) {
                    finishPage();
                    beginPage();
                }
                placeBand(band, true);
            }
            for (const auto& child : node.children) {
                if (m_stopped)
                    break;
                runNode(*child);
                m_line = line;
                m_lineTotal = m_totals[&band];
            }
            if (ds)
                ds->next();
        }
        m_active.pop_back();
        if (node.footer && shown(*node.footer))
            placeBand(*node.footer, true);
    }

    void beginPage()
    {
        if (m_stopped)
            return;
        if (int(m_out.pages.size()) >= m_maxPages) {
            m_stopped = true;
            warn(QStringLiteral("report cut after %1 pages").arg(m_maxPages));
            return;
        }
        const ReportPage& p = *m_page;
        m_out.pages.push_back(PreparedPage{QSizeF(p.paperWidthMm, p.paperHeightMm), {}});
        m_pageOpen = true;
        m_placed.clear();
        const bool first = m_firstPageOfTemplate;
        m_firstPageOfTemplate = false;
        m_pageIsFirst = first;
        m_left = mmToPx(p.leftMarginMm);
        m_y = mmToPx(p.topMarginMm);
        m_bottom = mmToPx(p.paperHeightMm - p.bottomMarginMm);
        if (m_pageFooter && shown(*m_pageFooter) && (!first || m_pageFooter->printOnFirstPage))
            m_bottom -= m_pageFooter->height;
        m_body = false;
        if (first && m_title && shown(*m_title)) {
            placeBand(*m_title, false);
        }
        if (m_pageHeader && shown(*m_pageHeader) && (!first || m_pageHeader->printOnFirstPage))
            placeBand(*m_pageHeader, false);
        if (m_columnHeader && shown(*m_columnHeader))
            placeBand(*m_columnHeader, false);
        for (const Active& a : m_active)
            if (a.headerShown && a.node->header->reprintOnNewPage)
                placeBand(*a.node->header, false);
        m_body = first && m_title && shown(*m_title);
    }

    void finishPage()
    {
        if (!m_pageOpen)
            return;
        m_pageOpen = false;
        if (m_pageFooter && shown(*m_pageFooter) && (!m_pageIsFirst || m_pageFooter->printOnFirstPage)) {
            Instance inst = build(*m_pageFooter);
            put(inst, mmToPx(m_page->paperHeightMm - m_page->bottomMarginMm) - m_pageFooter->height);
        }
    }

    // Places a band at the current position; a band that does not fit moves to a new page,
    // unless nothing but the page's headers stand on this one (then it is cut at the bottom).
    // A footer or the summary that does not fit takes the last row (with the footers between
    // them, and a header standing right above that row) along to the next page, so it never
    // stands there alone.
    void placeBand(const ReportBand& band, bool canBreak)
    {
        if (m_stopped || !m_pageOpen)
            return;
        Instance inst = build(band);
        if (canBreak && m_body && m_y + inst.height > m_bottom + 0.01) {
            Carried carried;
            if (band.kind == BandKind::Footer || band.kind == BandKind::ReportSummary)
                carried = takeLastRow(inst.height);
            finishPage();
            beginPage();
            if (m_stopped)
                return;
            putCarried(carried);
        }
        // A band that prints nothing (an empty carrier of a header or footer) does not count as
        // the page's content: a new record may still start on this page.
        const bool empty = inst.height <= 0 && inst.items.empty();
        if (canBreak && !empty)
            m_placed.push_back(Placed{&band, m_out.pages.back().items.size(), m_y, inst.height, reprinted(band)});
        put(inst, m_y);
        m_y += inst.height;
        if (canBreak && !empty)
            m_body = true;
    }

    // A band placed in the body of the current page.
    struct Placed
    {
        const ReportBand* band = nullptr;
        std::size_t firstItem = 0; // its items run from here to the next band's
        double top = 0;
        double height = 0;
        std::vector<const ReportBand*> reprint; // data rows: the headers repeated over them on a new page
    };
    struct Carried
    {
        std::vector<Placed> bands;       // tops relative to the first
        std::vector<PreparedItem> items; // rectangles relative to the first band's top
    };

    std::vector<const ReportBand*> reprinted(const ReportBand& band) const
    {
        std::vector<const ReportBand*> headers;
        if (band.kind != BandKind::MasterData && band.kind != BandKind::DetailData &&
            band.kind != BandKind::SubdetailData)
            return headers;
        for (const Active& a : m_active)
            if (a.headerShown && a.node->header->reprintOnNewPage)
                headers.push_back(a.node->header);
        return headers;
    }

    Carried takeLastRow(double keptHeight)
    {
        Carried c;
        std::size_t k = m_placed.size();
        while (k > 0 && (m_placed[k - 1].band->kind == BandKind::Footer || m_placed[k - 1].height <= 0))
            --k;
        if (k == 0 || !isData(m_placed[k - 1].band->kind))
            return c;
        --k; // the row
        while (k > 0 && m_placed[k - 1].band->kind == BandKind::Header)
            --k;
        const double top = m_placed[k].top;
        const double height = m_y - top;
        // Nothing would stay on this page, or the block would crowd the next one: no carrying.
        if (k == 0 || height + keptHeight > (m_bottom - mmToPx(m_page->topMarginMm)) / 2)
            return c;
        auto& items = m_out.pages.back().items;
        const std::size_t first = m_placed[k].firstItem;
        for (std::size_t i = first; i < items.size(); ++i) {
            c.items.push_back(std::move(items[i]));
            c.items.back().rect.translate(0, -top);
        }
        items.resize(first);
        for (std::size_t i = k; i < m_placed.size(); ++i) {
            c.bands.push_back(std::move(m_placed[i]));
            c.bands.back().firstItem -= first;
            c.bands.back().top -= top;
        }
        m_placed.resize(k);
        m_y = top;
        return c;
    }

    void putCarried(Carried& c)
    {
        if (c.bands.empty())
            return;
        // The headers over the carried row that the new page has not repeated already.
        const std::vector<const ReportBand*> already = [this] {
            std::vector<const ReportBand*> h;
            for (const Active& a : m_active)
                if (a.headerShown && a.node->header->reprintOnNewPage)
                    h.push_back(a.node->header);
            return h;
        }();
        for (const Placed& p : c.bands) {
            for (const ReportBand* header : p.reprint)
                if (std::find(already.begin(), already.end(), header) == already.end())
                    placeBand(*header, false);
            if (!p.reprint.empty())
                break;
        }
        const double top = m_y;
        auto& items = m_out.pages.back().items;
        const std::size_t first = items.size();
        for (PreparedItem& item : c.items) {
            item.rect.translate(0, top);
            items.push_back(std::move(item));
        }
        for (Placed& p : c.bands) {
            p.firstItem += first;
            p.top += top;
            m_y = p.top + p.height;
            m_placed.push_back(std::move(p));
        }
        m_body = true;
    }

    static bool isData(BandKind kind)
    {
        return kind == BandKind::MasterData || kind == BandKind::DetailData || kind == BandKind::SubdetailData;
    }

    void put(Instance& inst, double y)
    {
        auto& items = m_out.pages.back().items;
        for (PreparedItem& item : inst.items) {
            item.rect.translate(m_left, y);
            items.push_back(std::move(item));
        }
    }

    // Objects standing under a grown one move down by its growth, as in the designer's layout
    // (the composition under a dish name that wraps); the band grows to hold them.
    static void shiftUnderGrown(const std::vector<const ReportObject*>& objects, Instance& inst)
    {
        std::vector<std::size_t> order(objects.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return objects[a]->rect.top() < objects[b]->rect.top(); });
        for (std::size_t k = 0; k < order.size(); ++k) {
            const QRectF mine = objects[order[k]]->rect;
            double shift = 0;
            for (std::size_t j = 0; j < k; ++j) {
                const QRectF above = objects[order[j]]->rect;
                const PreparedItem& moved = inst.items[order[j]];
                const bool under = above.bottom() <= mine.top() + 0.5 && above.top() < mine.top();
                const bool overlaps = above.left() < mine.right() && mine.left() < above.right();
                if (under && overlaps)
                    shift = std::max(shift, moved.rect.bottom() - above.bottom());
            }
            if (shift > 0)
                inst.items[order[k]].rect.translate(0, shift);
        }
    }

    // A stretched band is as high as what it holds, keeping the room drawn under its lowest
    // object: it grows with its texts and shrinks where a text is shorter than drawn or a
    // picture got nothing to show (a menu dish without a photo).
    static void fitHeight(const ReportBand& band, const std::vector<const ReportObject*>& objects, Instance& inst)
    {
        if (objects.empty())
            return;
        double drawn = 0;
        double content = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            drawn = std::max(drawn, objects[i]->rect.bottom());
            const PreparedItem& item = inst.items[i];
            const bool nothing =
                item.kind == ObjectKind::Picture && item.picture.isNull() && !item.frameSides && !item.fill.isValid();
            content = std::max(content, nothing ? item.rect.top() : item.rect.bottom());
        }
        inst.height = content + std::max(0.0, band.height - drawn);
    }

    Instance build(const ReportBand& band)
    {
        Instance inst;
        inst.height = band.height;
        std::vector<const ReportObject*> objects;
        for (const ReportObject& o : band.objects)
            if (o.visible || m_design)
                objects.push_back(&o);
        inst.items.resize(objects.size());
        // Texts first: a dataset's value callback may set the picture of this very record.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ReportObject& o = *objects[i];
            PreparedItem& item = inst.items[i];
            item.kind = o.kind;
            item.name = o.name;
            item.band = band.name;
            item.rect = o.rect;
            item.frameSides = o.frameSides;
            item.frameWidth = o.frameWidth;
            item.frameColor = o.frameColor;
            item.fill = o.fill;
            if (o.kind != ObjectKind::Text)
                continue;
            item.text = m_design ? o.text : resolve(o.text);
            const ObjectFont& of = fontOf(o);
            const bool grows = band.stretched && o.stretch != StretchMode::DontStretch && !m_design;
            const QFontMetricsF& fm = m_design ? *of.metrics : fitted(o, item.text, of, grows, item.font, item.lines);
            if (m_design) {
                item.font = of.font;
                item.lines = wrapText(item.text, fm, o.rect.width() - 2 * o.gapX, o.wordWrap);
            }
            item.textColor = o.font.color;
            item.hAlign = o.hAlign;
            item.vAlign = o.vAlign;
            item.gapX = o.gapX;
            item.gapY = o.gapY;
            item.wordWrap = o.wordWrap;
            item.fontHeight = fm.height();
            item.ascent = fm.ascent();
            item.lineHeight = fm.height() + o.lineSpacing;
            if (grows) {
                const double needed = textHeight(item) + 2 * o.gapY;
                item.rect.setHeight(o.stretch == StretchMode::ActualHeight ? needed
                                                                           : std::max(o.rect.height(), needed));
            }
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ReportObject& o = *objects[i];
            PreparedItem& item = inst.items[i];
            if (o.kind == ObjectKind::Picture) {
                item.picture = m_r.m_pictures.value(o.name);
                item.keepAspectRatio = o.keepAspectRatio;
                item.center = o.center;
            }
        }
        if (band.stretched && !m_design && objects.size() <= 1000) {
            shiftUnderGrown(objects, inst);
            fitHeight(band, objects, inst);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ReportObject& o = *objects[i];
            PreparedItem& item = inst.items[i];
            if (o.kind == ObjectKind::Text && band.stretched && o.stretch == StretchMode::MaxHeight && !m_design) {
                item.rect.setHeight(std::max(item.rect.height(), inst.height - item.rect.top()));
            }
        }
        return inst;
    }

    // The font a text prints with: the object's, made smaller step by step while the text does
    // not stand whole in the box (down to MinShrink of its size); sets `font`, returns its metrics.
    // The wrapped lines go to `lines`.
    const QFontMetricsF& fitted(const ReportObject& o, const QString& text, const ObjectFont& of, bool grows,
                                QFont& font, QStringList& lines)
    {
        font = of.font;
        const double width = o.rect.width() - 2 * o.gapX;
        const double height = o.rect.height() - 2 * o.gapY;
        const auto fits = [&](const QFontMetricsF& fm) {
            bool cut = false;
            lines = wrapText(text, fm, width, o.wordWrap, &cut);
            return !cut && (grows || lines.size() * (fm.height() + o.lineSpacing) - o.lineSpacing <= height + 0.5);
        };
        const QFontMetricsF* fm = of.metrics;
        if (fits(*fm))
            return *fm;
        const int designed = of.font.pixelSize();
        const int smallest = std::max(4, int(std::ceil(designed * MinShrink)));
        for (int px = designed - 1; px >= smallest; --px) {
            font.setPixelSize(px);
            fm = &metrics().of(font);
            if (fits(*fm))
                break;
        }
        return *fm;
    }

    // Replaces every [..] of a text by its value.
    QString resolve(const QString& text)
    {
        if (!text.contains(QLatin1Char('[')))
            return text;
        QString out;
        int i = 0;
        const int n = int(text.size());
        while (i < n) {
            const int open = int(text.indexOf(QLatin1Char('['), i));
            if (open < 0) {
                out += QStringView(text).mid(i);
                break;
            }
            out += QStringView(text).mid(i, open - i);
            // The matching bracket, skipping quoted parts and nested brackets.
            int depth = 0;
            QChar quote;
            int close = -1;
            for (int j = open; j < n; ++j) {
                const QChar c = text[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                    quote = c;
                } else if (c == QLatin1Char('[')) {
                    ++depth;
                } else if (c == QLatin1Char(']') && --depth == 0) {
                    close = j;
                    break;
                }
            }
            if (close < 0) {
                out += QStringView(text).mid(open);
                break;
            }
            out += value(text.mid(open + 1, close - open - 1).trimmed());
            i = close + 1;
        }
        return out;
    }

    QString value(const QString& given)
    {
        // <Name> is how scripts of the format name a variable; inside brackets it means the same.
        const QString expr = given.size() > 2 && given.startsWith(QLatin1Char('<')) && given.endsWith(QLatin1Char('>'))
                                 ? given.mid(1, given.size() - 2).trimmed()
                                 : given;
        // [DataSet."Field"]
        const int dot = int(expr.indexOf(QLatin1String(".\"")));
        if (dot > 0 && expr.endsWith(QLatin1Char('"')) && expr.size() > dot + 2) {
            const QString dsName = expr.left(dot).trimmed();
            const QString field = expr.mid(dot + 2, expr.size() - dot - 3);
            if (ReportDataSet* ds = m_r.dataSet(dsName))
                return ds->value(field);
            warn(QStringLiteral("dataset %1 not supplied").arg(dsName));
            return {};
        }
        const QString lower = expr.toLower();
        if (lower == QLatin1String("line"))
            return QString::number(m_line);
        if (lower == QLatin1String("line#"))
            return QString::number(m_lineTotal);
        if (lower == QLatin1String("page") || lower == QLatin1String("page#"))
            return PageMark;
        if (lower == QLatin1String("totalpages") || lower == QLatin1String("totalpages#"))
            return TotalPagesMark;
        if (lower == QLatin1String("date"))
            return m_now.date().toString(QStringLiteral("dd.MM.yyyy"));
        if (lower == QLatin1String("time"))
            return m_now.time().toString(QStringLiteral("hh:mm:ss"));
        if (isIdentifier(expr) && m_r.variableExpression(expr).isNull()) {
            warn(QStringLiteral("unknown variable %1").arg(expr));
            return {};
        }
        bool ok = false;
        QString v = m_r.evaluate(expr, &ok);
        if (!ok) {
            warn(QStringLiteral("expression not understood: %1").arg(expr.left(80)));
            return QLatin1Char('[') + expr + QLatin1Char(']');
        }
        return v;
    }

    void fixPageNumbers()
    {
        const QString total = QString::number(m_out.pages.size());
        for (std::size_t p = 0; p < m_out.pages.size(); ++p) {
            const QString number = QString::number(p + 1);
            for (PreparedItem& item : m_out.pages[p].items) {
                if (item.kind != ObjectKind::Text ||
                    (!item.text.contains(PageMark) && !item.text.contains(TotalPagesMark)))
                    continue;
                item.text.replace(PageMark, number);
                item.text.replace(TotalPagesMark, total);
                rewrap(item);
            }
        }
    }

    Report& m_r;
    PreparedReport& m_out;
    const int m_maxPages;
    QString m_fontFamily;
    QDateTime m_now;
    QSet<QString> m_warnings;
    std::unordered_map<const ReportObject*, ObjectFont> m_fonts;

    const ReportPage* m_page = nullptr;
    const ReportBand* m_title = nullptr;
    const ReportBand* m_summary = nullptr;
    const ReportBand* m_pageHeader = nullptr;
    const ReportBand* m_pageFooter = nullptr;
    const ReportBand* m_columnHeader = nullptr;
    std::vector<Active> m_active;
    QHash<const ReportBand*, int> m_totals;
    std::vector<Placed> m_placed;
    qint64 m_instances = 0;
    int m_line = 0;
    int m_lineTotal = 0;

    bool m_design = false;
    bool m_firstPageOfTemplate = true;
    bool m_pageIsFirst = true;
    bool m_pageOpen = false;
    bool m_stopped = false;
    bool m_body = false;
    double m_left = 0;
    double m_y = 0;
    double m_bottom = 0;
};

std::unique_ptr<PreparedReport> Report::prepare(int maxPages)
{
    auto out = std::make_unique<PreparedReport>();
    out->name = m_name.isEmpty() ? m_template.name : m_name;
    Layout(*this, *out, maxPages).run();
    return out;
}

std::unique_ptr<PreparedReport> Report::designView()
{
    auto out = std::make_unique<PreparedReport>();
    out->name = m_name.isEmpty() ? m_template.name : m_name;
    Layout(*this, *out, 1).runDesign();
    return out;
}

} // namespace pavrel::report
