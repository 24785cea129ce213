#include "desktop/bridges/WebcamPipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <mutex>

namespace {

// A webcam's picture is decoded whatever it sends; a few cameras send 1920x1080 and more,
// which the booth needs no more of than a screen's height: at most 1280x960.
constexpr const char* kDevicePipeline =
    "v4l2src name=src ! decodebin ! videoconvert ! videoflip video-direction=horiz ! "
    "videoscale ! video/x-raw,format=RGBA,pixel-aspect-ratio=1/1,width=[16,1280],"
    "height=[16,960] ! appsink name=sink";
// The bars of a television test picture, at a webcam's 4:3 and pace.
constexpr const char* kTestPipeline =
    "videotestsrc is-live=true pattern=smpte ! video/x-raw,width=640,height=480,"
    "framerate=30/1 ! videoconvert ! videoflip video-direction=horiz ! "
    "video/x-raw,format=RGBA ! appsink name=sink";

// GStreamer starts and stops its streaming threads, and hands them work, through its own
// locks, which a thread checker cannot see. Each side of that hand-over also passes this
// counter (release, then acquire), so that what the owner did before starting the webcam
// comes before the streaming thread's first frame, and its last frame before the stop.
std::atomic<uint64_t> g_handOver{0};

// gst_init once for the process; false (and why) when GStreamer cannot start.
bool initGstreamer(std::string* why) {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error))
            failure = error ? error->message : "GStreamer did not start";
        g_clear_error(&error);
    });
    if (!failure.empty() && why) *why = failure;
    return failure.empty();
}

// The first error on the pipeline's bus, "" when none.
std::string popError(GstElement* pipeline) {
    std::string text;
    GstBus* bus = gst_element_get_bus(pipeline);
    while (GstMessage* message = gst_bus_pop_filtered(
               bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
        if (text.empty()) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                text = "the picture ended";
            } else {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                text = error ? error->message : "an error";
                g_clear_error(&error);
            }
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return text;
}

// Where a pipeline's frames go.
struct Receiver {
    WebcamPipelineApi::Deliver deliver;
    void* owner;
};

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    g_handOver.load(std::memory_order_acquire);
    struct Done {
        ~Done() { g_handOver.fetch_add(1, std::memory_order_release); }
    } done;
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        const auto* to = static_cast<const Receiver*>(data);
        to->deliver(
            to->owner, static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void* startPipeline(const std::string& source, bool test, WebcamPipelineApi::Deliver deliver,
                    void* owner, std::string* why) {
    std::string failure;
    if (!initGstreamer(&failure)) {
        if (why) *why = failure;
        return nullptr;
    }
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(test ? kTestPipeline : kDevicePipeline, &error);
    if (error) {
        // A missing element: the plugin package is not installed.
        failure = std::string("GStreamer cannot make the camera's pipeline: ") + error->message +
                  " (Debian's gstreamer1.0-plugins-base and gstreamer1.0-plugins-good)";
        g_clear_error(&error);
        if (pipeline) gst_object_unref(pipeline);
        if (why) *why = failure;
        return nullptr;
    }
    if (!test) {
        GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
        g_object_set(src, "device", source.c_str(), nullptr);
        gst_object_unref(src);
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    // The newest frame only, as it comes: a late frame is worth nothing to a preview.
    g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new Receiver{deliver, owner},
                               [](gpointer receiver) { delete static_cast<Receiver*>(receiver); });
    gst_object_unref(sink);
    g_handOver.fetch_add(1, std::memory_order_release);
    GstStateChangeReturn state = gst_element_set_state(pipeline, GST_STATE_PLAYING);
    if (state == GST_STATE_CHANGE_ASYNC)
        state = gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND);
    if (state == GST_STATE_CHANGE_FAILURE || state == GST_STATE_CHANGE_ASYNC) {
        failure = popError(pipeline);
        if (failure.empty())
            failure = state == GST_STATE_CHANGE_ASYNC ? "it did not start within 5 s"
                                                      : "it did not start";
        gst_element_set_state(pipeline, GST_STATE_NULL);
        g_handOver.load(std::memory_order_acquire);
        gst_object_unref(pipeline);
        if (why) *why = failure;
        return nullptr;
    }
    return pipeline;
}

void stopPipeline(void* running) {
    auto* pipeline = static_cast<GstElement*>(running);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    g_handOver.load(std::memory_order_acquire);
    gst_object_unref(pipeline);
}

std::string pipelineError(void* running) {
    return popError(static_cast<GstElement*>(running));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const WebcamPipelineApi* orvantaWebcamPipeline() {
    static const WebcamPipelineApi api{startPipeline, stopPipeline, pipelineError};
    return &api;
}
