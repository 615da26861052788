/*
 * Delivers named notifications to registered handlers. The entry list and the owner watches are
 * guarded by mutex_, while post() copies the matching entries and calls their handlers after
 * releasing it. Entries are shared so that they outlive their removal during such a call.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace platform {

struct NotificationCenter::Entry {
    ObserverId id;
    QString name;
    const QObject* owner;
    Handler handler;
    // Atomic because post() reads it without the lock.
    std::atomic<bool> removed{false};
};

QVariant Notification::value(const QVariant& key) const
{
    for (const auto& [k, v] : userInfo) {
        // The type is compared first because QVariant treats an int 1 and a double 1.0 as equal.
        if (k.metaType() == key.metaType() && k == key)
            return v;
    }
    return {};
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler)
{
    std::lock_guard lock(mutex_);
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->name = name;
    entry->owner = owner;
    entry->handler = std::move(handler);
    entries_.push_back(entry);
    // One watch per owner is enough, since it removes all of that owner's entries.
    if (owner && !ownerWatch_.contains(owner)) {
        ownerWatch_[owner] = QObject::connect(owner, &QObject::destroyed, [this, owner] { removeObserver(owner); });
    }
    return entry->id;
}

void NotificationCenter::removeWhere(const std::function<bool(const Entry&)>& match)
{
    std::lock_guard lock(mutex_);
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
        if (!match(*e))
            return false;
        // Set before the entry leaves the list, so a post() that has already copied it skips the
        // handler if it has not started.
        e->removed = true;
        return true;
    });
    entries_.erase(it, entries_.end());
    for (auto w = ownerWatch_.begin(); w != ownerWatch_.end();) {
        const QObject* owner = w->first;
        bool stillUsed = std::any_of(entries_.begin(), entries_.end(),
                                     [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
        if (stillUsed) {
            ++w;
        } else {
            // Without this, registering the same owner again would add a second connection beside
            // the old one.
            QObject::disconnect(w->second);
            w = ownerWatch_.erase(w);
        }
    }
}

void NotificationCenter::removeObserver(ObserverId id)
{
    removeWhere([id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::removeObserver(const QObject* owner)
{
    // A null owner would otherwise match every entry registered without one.
    if (!owner)
        return;
    removeWhere([owner](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const QObject* owner, const QString& name)
{
    if (!owner)
        return;
    removeWhere([owner, &name](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::post(const QString& name, const UserInfo& userInfo)
{
    // Handlers may add or remove observers without disturbing this loop. One added during the post
    // is not called for it.
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            if (e->name == name)
                targets.push_back(e);
        }
    }
    const Notification note{name, userInfo};
    for (const auto& e : targets) {
        if (!e->removed)
            e->handler(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(mutex_);
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&name](const std::shared_ptr<Entry>& e) { return e->name == name; }));
}

}  // namespace platform
