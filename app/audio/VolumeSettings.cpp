/*
 * Caches a border, a volume and a mute flag in front of UserDefaults. A getter reads its key at
 * the first use, and a setter updates the cached and the stored value together. The getters return
 * references into the cache, so writing through one changes memory but not the store.
 */
#include "audio/VolumeSettings.h"

#include <platform/UserDefaults.h>

namespace wm {

using platform::UserDefaults;

VolumeSettings::VolumeSettings(const QString& prefix)
    : borderKey_(prefix + QStringLiteral("volumeBorder")), volumeKey_(prefix + QStringLiteral("currentVolume")),
      mutedKey_(prefix + QStringLiteral("isMuted"))
{
}

float& VolumeSettings::border()
{
    if (!border_)
        border_ = UserDefaults::GetFloat(borderKey_, 1.0f);
    return *border_;
}

float& VolumeSettings::volume()
{
    if (!volume_)
        volume_ = UserDefaults::GetFloat(volumeKey_, border());
    return *volume_;
}

bool& VolumeSettings::muted()
{
    if (!muted_)
        muted_ = UserDefaults::GetBool(mutedKey_, false);
    return *muted_;
}

bool VolumeSettings::setVolume(float value)
{
    // Phrased as a negated range because NaN fails both comparisons and is thus refused too.
    if (!(value >= 0.0f && value <= border()))
        return false;
    setMuted(!(value > 0.0f));
    volume() = value;
    UserDefaults::SetFloat(value, volumeKey_);
    return true;
}

bool VolumeSettings::setBorder(float value)
{
    if (!(value >= 0.0f && value <= 1.0f))
        return false;
    border() = value;
    UserDefaults::SetFloat(value, borderKey_);
    return true;
}

void VolumeSettings::setMuted(bool on)
{
    muted() = on;
    UserDefaults::SetBool(on, mutedKey_);
}

bool VolumeSettings::volumeStored() const
{
    // Asks the store, not volume_, which may merely hold the border as a fallback.
    return UserDefaults::KeyExist(volumeKey_);
}

}  // namespace wm
