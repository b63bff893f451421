#pragma once
// Datasets the program serves to a report: the engine walks them record by record and asks for
// field values while it lays the data bands out.

#include <QString>

#include <functional>

namespace pavrel::report {

class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;

    // The name used in templates: [Name."Field"] and the data band's DataSet.
    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a field of the current record; may have side effects (a callback that fills a
    // picture object), so it is asked once per field and record, in the order of the objects.
    virtual QString value(const QString& field) = 0;
};

// A dataset served by callbacks, like a user dataset of a band report designer. The record
// number counts from 0 at first() and grows with next(); end of data is reached when it meets
// the record count (when one is set, i.e. >= 0) or when the end-of-data callback says so.
class UserDataSet final : public ReportDataSet
{
public:
    explicit UserDataSet(QString name) : m_name(std::move(name)) {}

    std::function<void()> onFirst;
    std::function<void()> onNext;
    std::function<bool()> onCheckEof;
    std::function<QString(int recNo, const QString& field)> onGetValue;

    void setRecordCount(int count) { m_recordCount = count; }
    int recordCount() const { return m_recordCount; }
    int recNo() const { return m_recNo; }

    QString name() const override { return m_name; }
    void first() override
    {
        m_recNo = 0;
        if (onFirst)
            onFirst();
    }
    void next() override
    {
        ++m_recNo;
        if (onNext)
            onNext();
    }
    bool eof() const override
    {
        if (m_recordCount >= 0 && m_recNo >= m_recordCount)
            return true;
        return onCheckEof && onCheckEof();
    }
    QString value(const QString& field) override { return onGetValue ? onGetValue(m_recNo, field) : QString(); }

private:
    QString m_name;
    int m_recordCount = -1;
    int m_recNo = 0;
};

} // namespace pavrel::report
