// The video capture devices, asked of the kernel as V4L2 defines it; the same with or
// without GStreamer, so --help can name a webcam this build cannot show.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "desktop/bridges/Webcam.h"

std::vector<Webcam::Device> Webcam::captureDevices() {
    std::vector<Device> devices;
    for (int n = 0; n < 64; ++n) {
        const std::string path = "/dev/video" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        const bool asked = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!asked) continue;
        // A camera has a node for its pictures and often one for metadata: only the first.
        const uint32_t caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;
        devices.push_back({path, reinterpret_cast<const char*>(cap.card)});
    }
    return devices;
}
