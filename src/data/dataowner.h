#pragma once
// The change announcement every owner of program-wide data carries.

#include <QObject>

#include <memory>

namespace pavrel {

// Emits changed() once from the event loop after one or more changes of its owner.
class OwnerSignal : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();

private:
    friend class DataOwner;
    bool m_pending = false;
};

// The base of an owner: a change through its operations or its edit access schedules one
// announcement; a const read never does. The announcement comes from the event loop, so a run of
// changes (and a core operation working on a list through the edit access) is announced once,
// after it is complete. A copy holds the same data but has its own listeners.
class DataOwner
{
public:
    DataOwner();
    DataOwner(const DataOwner& other);
    DataOwner& operator=(const DataOwner& other);
    ~DataOwner();

    // Connect here: connect(owner.notifier(), &OwnerSignal::changed, receiver, ...).
    const OwnerSignal* notifier() const { return m_signal.get(); }

protected:
    void touch();

private:
    std::unique_ptr<OwnerSignal> m_signal;
};

} // namespace pavrel
