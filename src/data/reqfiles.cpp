/*
 * Turns the current requisition and the history list into byte blocks and back, and takes what was
 * read into AppData. The writers first cut each text to its stored length in the objects
 * themselves, so memory matches the file. They then write a version tag, the fields and a closing
 * byte. The parsers fill a local object and hand it to the caller only when finish reports Ok, so
 * a damaged block leaves the target as it was. takeCurrentRequisition, and readHistoryFile with
 * applyHistory, turn read results into data and mark an unusable file as damaged at start; the
 * Save and Load wrappers go through a LocalFileStore on ProgramDir.
 */
#include "data/reqfiles.h"

#include "data/block.h"
#include "data/localfilestore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pavrel {

namespace {

// Each minimum adds up the fields one item is written with below: 4 bytes for an int32 or a count,
// 8 for a real, 1 for a byte or boolean, and kMinText for a text. For a current line that is
// 4+2+2+8+8+4+1+4 = 33. r.count gets this minimum together with the memory one item takes.
constexpr qsizetype kMinText = 2;
constexpr qsizetype kMinCurLine = 4 + kMinText + kMinText + 8 + 8 + 4 + 1 + 4;
constexpr qsizetype kMinKartLine = 4 + kMinText + 1;
// A history requisition is its header without ID_MESTO plus its line count: 4+8+8+2+2+4+1+8+8+2+4
// = 51.
constexpr qsizetype kMinHistMty = 4 + 8 + 8 + kMinText + kMinText + 4 + 1 + 8 + 8 + kMinText + 4;
constexpr qsizetype kMinHistLine = kMinText + 8 + 8 + 4;

// Overwrites the caller's string, so the cut text stays in the object after it is written.
void cutInPlace(QString& text, int limit)
{
    text = cutText(text, limit);
}

// The requisition fields both files store, in order; the current file also keeps ID_MESTO.
void writeHeader(BlockWriter& w, AListMTy& mty, bool withPlaceId)
{
    cutInPlace(mty.ZAKAZCIK, 199);
    cutInPlace(mty.MESTO, 199);
    cutInPlace(mty.PRIM, 199);
    // The order of these writes is the file layout. readHeader must read the same fields in the
    // same order, and ID_MESTO is present only when withPlaceId is set on both sides.
    w.int32(mty.ID);
    w.real(mty.DAT_SOZ);
    w.real(mty.DAT_MRP);
    w.text(mty.ZAKAZCIK);
    if (withPlaceId)
        w.int32(mty.ID_MESTO);
    w.text(mty.MESTO);
    w.int32(mty.KOL);
    w.byte(mty.SKIDKA);
    w.real(mty.STOIM);
    w.real(mty.OPLATA);
    w.text(mty.PRIM);
}

// Reading goes on even after a failed read; the result is used only when finish later reports Ok.
void readHeader(BlockReader& r, AListMTy& mty, bool withPlaceId)
{
    mty.ID = r.int32();
    mty.DAT_SOZ = r.real();
    mty.DAT_MRP = r.real();
    mty.ZAKAZCIK = r.text();
    if (withPlaceId)
        mty.ID_MESTO = r.int32();
    mty.MESTO = r.text();
    mty.KOL = r.int32();
    mty.SKIDKA = r.byte();
    mty.STOIM = r.real();
    mty.OPLATA = r.real();
    mty.PRIM = r.text();
}

BlockStatus finish(BlockReader& r)
{
    // Ok needs two things: no read failed, and the closing byte written by endByte is found where
    // the reader expects it. Anything else counts as Damaged.
    if (r.failed() || !r.endByte())
        return BlockStatus::Damaged;
    return BlockStatus::Ok;
}

} // namespace

// Layout: version tag, header with ID_MESTO, line count, then for each line its fields, its
// composition count and entries, then the closing byte.
QByteArray buildCurrentBlock(AListMTy& mty)
{
    BlockWriter w;
    w.versionTag();
    writeHeader(w, mty, true);
    w.count(mty.Bluda.size());
    for (AListBlz& line : mty.Bluda) {
        cutInPlace(line.Naim_Bl, 149);
        cutInPlace(line.Foto, 299);
        w.int32(line.ID);
        w.text(line.Naim_Bl);
        w.text(line.Foto);
        w.real(line.Porciy);
        w.real(line.Cena);
        w.int32(line.Kol);
        w.byte(line.Otvets);
        // A line with no composition list is written with zero entries; parsing then gives it an
        // empty list of its own.
        const qsizetype n = line.Kart ? line.Kart->size() : 0;
        w.count(n);
        for (qsizetype i = 0; i < n; ++i) {
            // The composition is shared with the dish, so the cut shows there as well.
            AListKart& k = (*line.Kart)[i];
            cutInPlace(k.Prod, 149);
            w.int32(k.ID);
            w.text(k.Prod);
            w.boolean(k.V_Menu);
        }
    }
    w.endByte();
    return w.take();
}

BlockStatus parseCurrentBlock(const QByteArray& block, AListMTy& out)
{
    BlockReader r(block);
    if (!r.versionTag())
        return r.failed() ? BlockStatus::Damaged : BlockStatus::ForeignVersion;
    AListMTy mty;
    readHeader(r, mty, true);
    // Besides kMinCurLine, each line is weighed with the memory of a line plus that of its
    // composition list.
    const qsizetype n = r.count(kMinCurLine, sizeof(AListBlz) + kKartListMemory);
    // The loops stop at the first failed read. The partial lines go away with mty, because finish
    // then returns Damaged.
    for (qsizetype i = 0; i < n && !r.failed(); ++i) {
        AListBlz line;
        line.ID = r.int32();
        line.Naim_Bl = r.text();
        line.Foto = r.text();
        line.Porciy = r.real();
        line.Cena = r.real();
        line.Kol = r.int32();
        line.Otvets = r.byte();
        KartList kart;
        const qsizetype nk = r.count(kMinKartLine, sizeof(AListKart));
        for (qsizetype k = 0; k < nk && !r.failed(); ++k) {
            AListKart kl;
            kl.ID = r.int32();
            kl.Prod = r.text();
            kl.V_Menu = r.boolean();
            kart.append(kl);
        }
        // Every parsed line gets its own composition list through newKart.
        line.Kart = newKart(std::move(kart));
        mty.Bluda.append(std::move(line));
    }
    const BlockStatus status = finish(r);
    if (status == BlockStatus::Ok)
        out = std::move(mty);
    return status;
}

QByteArray buildHistoryBlock(QList<AListMTy>& list, qint32 nextMtyId)
{
    BlockWriter w;
    // The reservation is a size guess of 256 bytes per requisition plus 16; for example, 10
    // requisitions reserve 2576 bytes.
    w.reserve(list.size() * 256 + 16);
    w.versionTag();
    w.count(list.size());
    for (AListMTy& mty : list) {
        writeHeader(w, mty, false);
        w.count(mty.Bluda.size());
        // History lines keep only the name, portion, price and quantity. ID, Foto, Otvets and the
        // composition are not stored, and parseHistoryBlock leaves them at their defaults.
        for (AListBlz& line : mty.Bluda) {
            cutInPlace(line.Naim_Bl, 149);
            w.text(line.Naim_Bl);
            w.real(line.Porciy);
            w.real(line.Cena);
            w.int32(line.Kol);
        }
        mty.Izm = false;
    }
    // NextMtyId comes after all requisitions, and parseHistoryBlock reads it at the same place.
    w.int32(nextMtyId);
    w.endByte();
    return w.take();
}

BlockStatus parseHistoryBlock(const QByteArray& block, HistoryContent& out)
{
    BlockReader r(block);
    if (!r.versionTag())
        return r.failed() ? BlockStatus::Damaged : BlockStatus::ForeignVersion;
    HistoryContent content;
    const qsizetype n = r.count(kMinHistMty, sizeof(AListMTy));
    content.MtyList.reserve(n);
    for (qsizetype i = 0; i < n && !r.failed(); ++i) {
        AListMTy mty;
        readHeader(r, mty, false);
        const qsizetype nl = r.count(kMinHistLine, sizeof(AListBlz));
        mty.Bluda.reserve(nl);
        for (qsizetype k = 0; k < nl && !r.failed(); ++k) {
            AListBlz line;
            line.Naim_Bl = r.text();
            line.Porciy = r.real();
            line.Cena = r.real();
            line.Kol = r.int32();
            mty.Bluda.append(std::move(line));
        }
        content.MtyList.append(std::move(mty));
    }
    content.NextMtyId = r.int32();
    const BlockStatus status = finish(r);
    if (status == BlockStatus::Ok)
        out = std::move(content);
    return status;
}

bool SaveCurrentRequisition(AppData& data, UiPort& ui, const TextSource& texts)
{
    // The backup passed is nullptr, whereas SaveAllData hands each write the backup of its save.
    return LocalFileStore(data.ProgramDir).saveCurrent(data, nullptr, ui, texts);
}

WriteResult SaveHistory(AppData& data, UiPort& ui, const TextSource& texts)
{
    return LocalFileStore(data.ProgramDir).saveHistory(data, nullptr, ui, texts);
}

void LoadCurrentRequisition(AppData& data)
{
    LocalFileStore(data.ProgramDir).loadCurrent(data);
}

// A missing file changes and marks nothing. A file that cannot be read or parsed leaves the
// requisition already in data untouched and is listed in damagedAtStart, so a first-start save
// does not write over it.
void takeCurrentRequisition(AppData& data, const ReadResult& file)
{
    // A file that is there but cannot be used is kept until the user saves over it; any
    // exception while parsing it counts as such a file.
    try {
        AListMTy mty;
        if (file.status == ReadStatus::Ok && parseCurrentBlock(file.block, mty) == BlockStatus::Ok) {
            data.current.editCurMty() = std::move(mty);
            // The shown discount is taken from the loaded header.
            data.current.setCurSkidka(data.current.curMty().SKIDKA);
        } else if (file.status != ReadStatus::Missing) {
            markDamagedAtStart(data, kCurrentFile);
        }
    } catch (...) {
        markDamagedAtStart(data, kCurrentFile);
    }
    // This runs whatever the file gave, so it also checks the lines already in data when the file
    // was missing or damaged.
    if (data.cfg.isServerMode()) {
        QList<AListBlz>& lines = data.current.editCurLines();
        // i moves on only for a kept line. With IDs 5, 9 and 7 and no dish 9, the line with 9 at i
        // = 1 is removed, and 7 slides to i = 1 and is checked next.
        for (qsizetype i = 0; i < lines.size();) {
            const qint32 id = lines[i].ID;
            const AListBl* found = findDish(data.catalogue.tipList(), [id](const AListBl& bl) { return bl.ID == id; });
            if (!found) {
                lines.removeAt(i);
                continue;
            }
            // The dish's own ID is the line's already; the rest comes from the dish.
            takeDishFields(lines[i], *found);
            ++i;
        }
    }
    // Loading, the catalogue matching included, counts as no change.
    data.saveState.setModified(false);
}

void sortHistoryNewestFirst(AppData& data)
{
    // A damaged date (NaN) must not break the ordering: it sorts last.
    const auto key = [](const AListMTy& m) {
        // Mapping NaN to minus infinity keeps the comparison a strict weak ordering, which
        // std::stable_sort needs; every comparison with NaN is false. The sort is stable, so equal
        // dates keep their previous order.
        return std::isnan(m.DAT_SOZ) ? -std::numeric_limits<double>::infinity() : m.DAT_SOZ;
    };
    std::stable_sort(data.history.editMtyList().begin(), data.history.editMtyList().end(),
                     [&](const AListMTy& a, const AListMTy& b) { return key(a) > key(b); });
    data.history.setMtySortColumn(kHistoryColumnCreated);
    data.SortDescending = true;
}

HistoryRead readHistoryFile(const QString& path, const DataFileReadProbe& probe)
{
    HistoryRead read;
    // Any exception while reading counts as a damaged file.
    try {
        const ReadResult file = readDataFile(path, probe);
        read.missing = file.status == ReadStatus::Missing;
        // parseHistoryBlock writes read.content only on Ok, so a failed parse leaves it empty.
        read.ok = file.status == ReadStatus::Ok && parseHistoryBlock(file.block, read.content) == BlockStatus::Ok;
    } catch (...) {
        // After an exception ok and missing are both false, so applyHistory marks the file
        // damaged.
        read.ok = false;
        read.missing = false;
        read.content = HistoryContent{};
    }
    return read;
}

void applyHistory(AppData& data, HistoryRead read)
{
    if (read.ok) {
        // late means requisitions were already in memory, and their numbers may exceed the file's
        // counter. With NextMtyId 12 in memory and 8 in the file, 12 is kept; with an empty list
        // the file's value is taken as it is.
        const bool late = !data.history.mtyList().isEmpty();
        data.history.editMtyList().append(std::move(read.content.MtyList));
        data.cfg.NextMtyId = late ? std::max(data.cfg.NextMtyId, read.content.NextMtyId) : read.content.NextMtyId;
    } else if (!read.missing) {
        markDamagedAtStart(data, kHistoryFile);
    }
    // This is set even for a missing or damaged file, so SaveAllData does not read the history
    // again before writing it.
    data.history.setHistoryLoaded(true);
    sortHistoryNewestFirst(data);
}

void LoadHistory(AppData& data)
{
    // Same as the store overload, using the local data files of ProgramDir.
    LoadHistory(data, LocalFileStore(data.ProgramDir));
}

void LoadHistory(AppData& data, const DataStore& store)
{
    applyHistory(data, store.readHistory());
}

} // namespace pavrel
