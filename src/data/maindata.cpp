/*
 * Writes and reads the main data block by walking settingsTable() in order: each SettingDef either
 * marks a list section (places, notes, units, catalogue), the version tag or end byte, or names a
 * Settings member through its member pointer. buildMainBlock and parseMain walk the same table, so
 * every write here needs a read of the same size and order, or all later fields shift.
 * readMainFile decodes the packed file on a second thread while parsing and gathers the result in
 * a MainFileRead without touching AppData. LoadMainData then chooses, from the statuses, whether
 * to apply it, start fresh or mark the file damaged. MainDataPreload runs that read early and
 * hands it over only when the load's store and base settings fit.
 */
#include "data/maindata.h"

#include "common/messages.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "data/block.h"
#include "data/datafile.h"
#include "data/datatexts.h"
#include "data/localfilestore.h"
#include "data/lzss.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pavrel {

namespace {

// Smallest stored size of one list item, used to refuse counts the block cannot hold.
constexpr qsizetype kMinText = 2;
// A unit is an int32 ID plus an empty text: 4 + 2 = 6 bytes.
constexpr qsizetype kMinUnit = 4 + kMinText;
// A type is a boolean, its name, the icon byte and a dish count: 1 + 2 + 1 + 4 = 8 bytes.
constexpr qsizetype kMinType = 1 + kMinText + 1 + 4;
// A dish at its smallest: flag 1, name 2, photo 2, portion 8, unit 2, price 8, section 1 and line
// count 4, which is 28 bytes.
constexpr qsizetype kMinDish = 1 + kMinText + kMinText + 8 + kMinText + 8 + 1 + 4;
// A composition line is its text plus the V_Menu flag: 2 + 1 = 3 bytes.
constexpr qsizetype kMinKartLine = kMinText + 1;

// The member pointer's type must be T; a def whose kind and member type disagree makes std::get
// throw, which readMainFile turns into a damaged read.
template <class T>
T& field(Settings& s, const SettingDef& def)
{
    return s.*std::get<T Settings::*>(def.member);
}

void writeText(BlockWriter& w, QString& value, int cut)
{
    // The value is cut in place, so what stays in memory matches what is stored.
    value = cutText(value, cut);
    w.text(value);
}

void writeFontSlot(BlockWriter& w, FontSlot& slot, int cut)
{
    w.int32(slot.SlotAlign);
    writeText(w, slot.Name, cut);
    w.int32(slot.Size);
    w.int32(slot.Color);
    // The four low style bits go out as four booleans, bit 0 first; readFontSlot rebuilds them in
    // the same order.
    for (int bit = 0; bit < 4; ++bit)
        w.boolean(slot.StyleBits & (1u << bit));
}

FontSlot readFontSlot(BlockReader& r)
{
    FontSlot slot;
    slot.SlotAlign = r.int32();
    slot.Name = r.text();
    slot.Size = r.int32();
    slot.Color = r.int32();
    // Only bits 0 to 3 can come back, and any nonzero byte sets its bit.
    slot.StyleBits = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (r.byte() != 0)
            slot.StyleBits |= static_cast<quint8>(1u << bit);
    return slot;
}

void writeListFont(BlockWriter& w, TFon& f, int cut)
{
    w.byte(f.Ch);
    w.int32(f.Co);
    w.int32(f.He);
    writeText(w, f.Na, cut);
    // The pitch is stored as a byte code; readListFont maps it back with codeToPitch.
    w.byte(pitchToCode(f.Pi));
    w.int32(f.Si);
    w.byte(f.St);
}

TFon readListFont(BlockReader& r)
{
    TFon f;
    f.Ch = r.byte();
    f.Co = r.int32();
    f.He = r.int32();
    f.Na = r.text();
    f.Pi = codeToPitch(r.byte());
    f.Si = r.int32();
    f.St = r.byte();
    // A style byte using more than the four bits, e.g. 16, falls back to 0.
    if (f.St > 15)
        f.St = 0;
    return f;
}

void writeStrings(BlockWriter& w, QList<AListss>& list, int cut)
{
    w.count(list.size());
    for (AListss& entry : list)
        writeText(w, entry.s, cut);
}

QList<AListss> readStrings(BlockReader& r)
{
    QList<AListss> list;
    // Each item takes at least kMinText bytes, so count() can measure the claimed count against
    // what is left in the block.
    const qsizetype n = r.count(kMinText, sizeof(AListss));
    // The loop stops as soon as a read fails, so a count from damaged bytes does not keep it
    // going.
    for (qsizetype i = 0; i < n && !r.failed(); ++i) {
        QString s = r.text();
        // Empty entries are dropped, so the list read back can be shorter than the count written.
        if (!s.isEmpty())
            list.append({s});
    }
    return list;
}

void writeCatalogue(BlockWriter& w, QList<AListTip>& tips)
{
    w.count(tips.size());
    for (AListTip& tip : tips) {
        w.boolean(tip.Tip_Isp);
        writeText(w, tip.Naim_Tip, 149);
        w.byte(tip.N_Yarl);
        w.count(tip.Bludi.size());
        for (AListBl& bl : tip.Bludi) {
            w.boolean(bl.Blud_Isp);
            writeText(w, bl.Naim_Bl, 149);
            writeText(w, bl.Foto, 299);
            w.real(bl.Porciy);
            writeText(w, bl.Naim_ED, 29);
            w.real(bl.Cena);
            w.byte(bl.Otvets);
            // A null composition is written as zero lines; on reading back the dish gets its own
            // empty list.
            const qsizetype lines = bl.Kart ? bl.Kart->size() : 0;
            w.count(lines);
            for (qsizetype i = 0; i < lines; ++i) {
                AListKart& k = (*bl.Kart)[i];
                writeText(w, k.Prod, 149);
                w.boolean(k.V_Menu);
            }
        }
    }
}

QList<AListTip> readCatalogue(BlockReader& r)
{
    QList<AListTip> tips;
    QList<QString> units; // a catalogue uses a handful of units: each is kept once
    const qsizetype nTips = r.count(kMinType, sizeof(AListTip));
    // nTips has already passed count()'s check against the block, and that check is what bounds
    // this reservation.
    tips.reserve(nTips);
    for (qsizetype t = 0; t < nTips && !r.failed(); ++t) {
        AListTip& tip = tips.emplace_back();
        tip.Tip_Isp = r.boolean();
        tip.Naim_Tip = r.text();
        tip.N_Yarl = r.byte();
        // Each dish is also charged an empty composition list, since every AListBl is built with
        // one by newKart().
        const qsizetype nDishes = r.count(kMinDish, sizeof(AListBl) + kKartListMemory);
        tip.Bludi.reserve(nDishes);
        for (qsizetype d = 0; d < nDishes && !r.failed(); ++d) {
            AListBl& bl = tip.Bludi.emplace_back();
            bl.Blud_Isp = r.boolean();
            bl.Naim_Bl = r.text();
            bl.Foto = r.text();
            bl.Porciy = r.real();
            bl.Naim_ED = r.text(units);
            bl.Cena = r.real();
            bl.Otvets = r.byte();
            // A freshly placed dish already owns an empty list, so its lines are appended to it
            // directly.
            KartList& kart = *bl.Kart;
            const qsizetype nLines = r.count(kMinKartLine, sizeof(AListKart));
            kart.reserve(nLines);
            for (qsizetype k = 0; k < nLines && !r.failed(); ++k) {
                AListKart& line = kart.emplace_back();
                line.Prod = r.text();
                line.V_Menu = r.boolean();
            }
        }
    }
    return tips;
}

} // namespace

namespace {

// One stored setting's value (or its reserved repeats), as the table describes it.
void writeSettingValue(BlockWriter& w, Settings& s, const SettingDef& def)
{
    // A reserved entry writes def.count placeholder values instead of one setting value.
    const int reps = def.reserved() ? def.count : 1;
    switch (def.kind) {
    case SettingKind::Byte:
        for (int i = 0; i < reps; ++i)
            w.byte(def.reserved() ? 0 : field<quint8>(s, def));
        break;
    case SettingKind::Bool:
        // Bool entries have no reserved repeats: exactly one byte is written.
        w.boolean(field<bool>(s, def));
        break;
    case SettingKind::Int:
    case SettingKind::Colour:
        for (int i = 0; i < reps; ++i) {
            if (!def.reserved())
                w.int32(field<qint32>(s, def));
            else if (auto m = std::get_if<qint32 Settings::*>(&def.writtenAs))
                w.int32(s.**m);
            else
                w.int32(0);
        }
        break;
    case SettingKind::Real:
        for (int i = 0; i < reps; ++i)
            w.real(def.reserved() ? 0.0 : field<double>(s, def));
        break;
    case SettingKind::Text:
        for (int i = 0; i < reps; ++i) {
            if (!def.reserved())
                writeText(w, field<QString>(s, def), def.cut);
            else if (auto m = std::get_if<QString Settings::*>(&def.writtenAs))
                w.text(s.**m);
            else
                w.text({});
        }
        break;
    case SettingKind::IntArray: {
        QList<qint32>& values = field<QList<qint32>>(s, def);
        // The array is padded with zeros or cut to exactly def.count values, in memory as well,
        // because the reader takes that fixed number; e.g. 3 values with count 5 are stored as
        // those 3 and two zeros.
        values.resize(def.count, 0);
        for (qint32 v : values)
            w.int32(v);
        break;
    }
    case SettingKind::FontSlots:
        for (FontSlot& slot : field<std::array<FontSlot, kFontSlotCount>>(s, def))
            writeFontSlot(w, slot, def.cut);
        break;
    case SettingKind::ListFont:
        writeListFont(w, field<TFon>(s, def), def.cut);
        break;
    // List, tag and end kinds are handled by buildMainBlock and write nothing here.
    default:
        break;
    }
}

} // namespace

QByteArray buildMainBlock(AppData& data)
{
    BlockWriter w;
    w.reserve(qsizetype{64} * 1024);
    // Table order is the stored order; parseMain reads along the same table.
    for (const SettingDef& def : settingsTable()) {
        switch (def.kind) {
        case SettingKind::VersionTag:
            w.versionTag();
            break;
        case SettingKind::PlaceList:
            writeStrings(w, data.texts.editMestoList(), def.cut);
            break;
        case SettingKind::NoteList:
            writeStrings(w, data.texts.editPrimList(), def.cut);
            break;
        case SettingKind::Units:
            w.count(data.catalogue.edIzmList().size());
            for (AListEdIzm& unit : data.catalogue.editEdIzmList()) {
                w.int32(unit.ID_ED);
                writeText(w, unit.Naim_ED, def.cut);
            }
            break;
        case SettingKind::Catalogue:
            writeCatalogue(w, data.catalogue.editTipList());
            break;
        case SettingKind::EndByte:
            w.endByte();
            break;
        default:
            writeSettingValue(w, data.cfg, def);
        }
    }
    return w.take();
}

namespace {
// Declared ahead so that both parseMainBlock overloads can share one parser.
BlockStatus parseMain(BlockReader& r, MainContent& out);
} // namespace

BlockStatus parseMainBlock(const QByteArray& block, MainContent& out)
{
    BlockReader r(block);
    return parseMain(r, out);
}

BlockStatus parseMainBlock(const QByteArray& block, const LzssProgress& progress, MainContent& out)
{
    // With progress, each read waits until the decoder has produced its bytes.
    BlockReader r(block, progress);
    return parseMain(r, out);
}

namespace {

// One stored setting's value; reserved repeats are read and dropped.
void readSettingValue(BlockReader& r, Settings& s, const SettingDef& def)
{
    const int reps = def.reserved() ? def.count : 1;
    switch (def.kind) {
    case SettingKind::Byte:
        for (int i = 0; i < reps; ++i) {
            const quint8 v = r.byte();
            if (!def.reserved())
                field<quint8>(s, def) = v;
        }
        break;
    case SettingKind::Bool:
        field<bool>(s, def) = r.boolean();
        break;
    case SettingKind::Int:
    case SettingKind::Colour:
        for (int i = 0; i < reps; ++i) {
            const qint32 v = r.int32();
            if (!def.reserved())
                field<qint32>(s, def) = v;
        }
        break;
    case SettingKind::Real:
        for (int i = 0; i < reps; ++i) {
            const double v = r.real();
            if (!def.reserved())
                field<double>(s, def) = v;
        }
        break;
    case SettingKind::Text:
        for (int i = 0; i < reps; ++i) {
            QString v = r.text();
            if (!def.reserved())
                field<QString>(s, def) = std::move(v);
        }
        break;
    case SettingKind::IntArray: {
        QList<qint32>& values = field<QList<qint32>>(s, def);
        // Sized to def.count before reading, so exactly that many values are consumed whatever
        // size the base held.
        values.resize(def.count);
        for (qint32& v : values)
            v = r.int32();
        break;
    }
    case SettingKind::FontSlots:
        for (FontSlot& slot : field<std::array<FontSlot, kFontSlotCount>>(s, def))
            slot = readFontSlot(r);
        break;
    case SettingKind::ListFont:
        field<TFon>(s, def) = readListFont(r);
        break;
    default:
        break;
    }
}

QList<AListEdIzm> readUnits(BlockReader& r)
{
    QList<AListEdIzm> units;
    // A unit's memory charge is its own record only; there is no nested list.
    const qsizetype n = r.count(kMinUnit, sizeof(AListEdIzm));
    for (qsizetype i = 0; i < n && !r.failed(); ++i) {
        AListEdIzm unit;
        unit.ID_ED = r.int32();
        unit.Naim_ED = r.text();
        units.append(unit);
    }
    return units;
}

BlockStatus parseMain(BlockReader& r, MainContent& out)
{
    for (const SettingDef& def : settingsTable()) {
        switch (def.kind) {
        case SettingKind::VersionTag:
            // A failed reader means the block ran short (Damaged); a readable but different tag
            // means ForeignVersion.
            if (!r.versionTag())
                return r.failed() ? BlockStatus::Damaged : BlockStatus::ForeignVersion;
            break;
        case SettingKind::PlaceList:
            out.MestoList = readStrings(r);
            break;
        case SettingKind::NoteList:
            out.PrimList = readStrings(r);
            break;
        case SettingKind::Units:
            // In server mode the catalogue comes from the server, not from the file.
            if (out.cfg.isServerMode())
                return r.failed() ? BlockStatus::Damaged : BlockStatus::Ok;
            out.EdIzmList.append(readUnits(r));
            break;
        case SettingKind::Catalogue:
            out.TipList = readCatalogue(r);
            out.catalogueRead = true;
            break;
        case SettingKind::EndByte:
            // A missing or wrong end byte counts as damage even when every field was read.
            if (!r.endByte())
                return BlockStatus::Damaged;
            break;
        default:
            readSettingValue(r, out.cfg, def);
        }
        // Checked after every entry, so the first short read ends the parse as Damaged.
        if (r.failed())
            return BlockStatus::Damaged;
    }
    return BlockStatus::Ok;
}

} // namespace

QString resolveTemplatePath(const QString& setting, const QString& programDir)
{
    // Outer blanks are ignored: " menu.doc " and "menu.doc" name the same file.
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Either separator anywhere keeps the text as given; e.g. "menu.doc" with programDir "C:/p"
    // becomes "C:/p/menu.doc", while "t/menu.doc" is returned unchanged.
    const bool hasFolder = trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'));
    return hasFolder ? trimmed : QDir(programDir).filePath(trimmed);
}

void checkTemplateSettings(Settings& cfg, const QString& programDir)
{
    for (QString* setting : {&cfg.ProdListTemplate, &cfg.MtTemplate, &cfg.MenuTemplate}) {
        const QString path = resolveTemplatePath(*setting, programDir);
        // A pipe or a device is a file that cannot be opened: opening it could wait for ever.
        if (!path.isEmpty() && !openRegularFile(path))
            setting->clear();
    }
}

AListTip firstStartType(const TextSource& texts)
{
    AListTip tip;
    tip.Naim_Tip = texts.UiText(datatext::FirstStartType);
    tip.N_Yarl = 26;
    tip.Tip_Isp = false;
    tip.Izm = true;
    return tip;
}

MainFileRead readMainFile(const QString& path, const Settings& base, const QString& programDir,
                          const DataFileReadProbe& probe)
{
    // Everything that can fail on the file's content happens here, before anything is applied.
    // Any exception on the way (memory running out, a failing reader) counts as a damaged file.
    MainFileRead read;
    try {
        PackedRead file = readPackedDataFile(path, probe);
        read.fileStatus = file.status;
        read.fileSize = file.fileSize;
        if (file.status == ReadStatus::Ok) {
            // The stream is decoded on a second thread while this one parses what is ready, so the
            // load costs little more than the decoding alone. The whole stream must still decode.
            LzssBackgroundDecode decode(std::move(file.packed));
            // A header that fails or a file under 100 bytes leaves blockStatus at its Damaged
            // default; LoadMainData handles the short file as a first start before it looks at the
            // block.
            if (decode.headerStatus() == LzssStatus::Ok && read.fileSize >= 100) {
                // Settings the block does not hold, including those after the units in server
                // mode, keep the base values.
                read.content.cfg = base;
                read.blockStatus = parseMainBlock(decode.block(), decode.progress(), read.content);
            }
            // finish() waits for the whole stream, so a decoding error found after the parse still
            // marks the file damaged, whatever the parse returned.
            if (decode.finish() != LzssStatus::Ok)
                read.fileStatus = ReadStatus::Damaged;
            else if (read.blockStatus == BlockStatus::Ok)
                checkTemplateSettings(read.content.cfg, programDir);
        }
    } catch (...) {
        read.threw = true;
        read.fileStatus = ReadStatus::Damaged;
        read.blockStatus = BlockStatus::Damaged;
        // A partly filled content is dropped so nothing half-read can be applied.
        read.content = MainContent{};
    }
    return read;
}

MainDataPreload::MainDataPreload(const DataStore& store) : m_store(store)
{
    try {
        // The read starts from default Settings; take() later refuses it when the load's base
        // differs from those defaults.
        m_read = std::async(std::launch::async, [&store] { return store.readMain(Settings()); });
    } catch (const std::system_error&) {
        // No thread to be had: the load reads the file itself.
    }
}

// A future from std::async blocks in its destructor, so the preload cannot end before the thread's
// read does.
MainDataPreload::~MainDataPreload() = default; // waits for the read

std::optional<MainFileRead> MainDataPreload::take(const DataStore& store, const Settings& base)
{
    // A future that was never started or has already been taken is invalid; a second take()
    // therefore returns nothing.
    if (!m_read.valid())
        return std::nullopt;
    // get() is called before the fit check, so an unfit result is still consumed and waited for.
    MainFileRead read = m_read.get();
    // Read from the default settings: good for a load that starts from them, as the first one
    // does (the stored values come from the file; these are the ones it does not hold).
    const Settings defaults;
    // Only these three fields of base are compared with the defaults; other differences in base
    // are not looked at.
    if (&store != &m_store || base.ReportFontName != defaults.ReportFontName ||
        base.MenuDateFrom != defaults.MenuDateFrom || base.MenuDateTo != defaults.MenuDateTo)
        return std::nullopt;
    return read;
}

MainLoadResult LoadMainData(AppData& data, UiPort& ui, const TextSource& texts)
{
    // The temporary LocalFileStore lives until the call returns, which covers the whole load.
    return LoadMainData(data, LocalFileStore(data.ProgramDir), ui, texts);
}

MainLoadResult LoadMainData(AppData& data, const DataStore& store, UiPort& ui, const TextSource& texts,
                            MainDataPreload* preload)
{
    MainLoadResult result;
    QString m = texts.UiText(datatext::CannotOpenDataFile);
    // A fallback text for when the text source has none for this notice.
    if (m.isEmpty())
        m = QStringLiteral("Не могу открыть фаил данных.");

    std::optional<MainFileRead> preloaded;
    if (preload)
        preloaded = preload->take(store, data.cfg);
    MainFileRead read = preloaded ? std::move(*preloaded) : store.readMain(data.cfg);
    const ReadStatus fileStatus = read.fileStatus;
    const qint64 fileSize = read.fileSize;
    const BlockStatus blockStatus = read.blockStatus;
    const bool threw = read.threw;
    MainContent& content = read.content;

    // A read that threw is left out here even when its size is 0, so it is reported as damage
    // rather than as a first start.
    if (!threw && (fileStatus == ReadStatus::Missing || fileSize < 100)) {
        data.catalogue.editTipList().append(firstStartType(texts));
        // No file at all is a first start, which the window welcomes; a short file is damage.
        result.noFile = fileStatus == ReadStatus::Missing;
        if (!result.noFile)
            ShowNotice(ui, texts, m, true);
        // A first start or a short file gets a fixed window position and size.
        data.cfg.WindowLeft = 0;
        data.cfg.WindowTop = 30;
        data.cfg.WindowHeight = 740;
        data.cfg.WindowWidth = 1000;
        result.outcome = LoadOutcome::Missing;
        return result;
    }
    // Unreadable and Damaged both keep the file and show the notice; only the outcome tells them
    // apart.
    if (fileStatus != ReadStatus::Ok) {
        markDamagedAtStart(data, kMainDataFile);
        ShowNotice(ui, texts, m, true);
        result.outcome = fileStatus == ReadStatus::Unreadable ? LoadOutcome::Unreadable : LoadOutcome::Damaged;
        return result;
    }
    switch (blockStatus) {
    case BlockStatus::ForeignVersion:
        // Kept like a damaged file: it may be another version's data that must not be lost.
        markDamagedAtStart(data, kMainDataFile);
        result.outcome = LoadOutcome::ForeignVersion;
        return result;
    case BlockStatus::Damaged:
        // Nothing of a damaged block is applied; the defaults stay.
        markDamagedAtStart(data, kMainDataFile);
        ShowNotice(ui, texts, m, true);
        result.outcome = LoadOutcome::Damaged;
        return result;
    case BlockStatus::Ok:
        break;
    }

    Settings& cfg = content.cfg;
    // A left edge past 800 goes back to 0 and a top past 600 to 40; e.g. a left of 1200 becomes 0.
    if (cfg.WindowLeft > 800)
        cfg.WindowLeft = 0;
    if (cfg.WindowTop > 600)
        cfg.WindowTop = 40;
    if (cfg.RibbonPageIndex <= 3)
        result.ribbonPage = cfg.RibbonPageIndex;

    // Nothing reaches data before this point, so every early return leaves data as it was.
    data.cfg = std::move(cfg);
    data.texts.editMestoList() = std::move(content.MestoList);
    data.texts.editPrimList() = std::move(content.PrimList);
    // In server mode nothing is appended; otherwise the units and types are appended to the lists
    // data already holds.
    if (content.catalogueRead) {
        data.catalogue.editEdIzmList().append(std::move(content.EdIzmList));
        data.catalogue.editTipList().append(std::move(content.TipList));
    }
    result.outcome = LoadOutcome::Loaded;
    return result;
}

} // namespace pavrel
