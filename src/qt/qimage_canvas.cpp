// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/qimage_canvas.h"

#include <QColor>
#include <cstdint>
#include <memory>

namespace tesseron {

QColor ToQColor(ColourRef colour) {
    return QColor(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
                  static_cast<int>((colour >> 16) & 0xff));
}

QImageCanvas::QImageCanvas(double devicePixelRatio) : pixels_(devicePixelRatio, &face_) {}

QImageCanvas::~QImageCanvas() = default;

const uchar* QImageCanvas::TargetBits() const {
    if (!target_ || target_->isNull()) return nullptr;
    // constBits() does not detach: only a frame writes, through bits().
    return target_->constBits() + targetOrigin_.y() * target_->bytesPerLine() +
           targetOrigin_.x() * qsizetype{4};
}

bool QImageCanvas::HasFrame() const {
    // A target elsewhere in memory, or laid out otherwise, holds nothing of the last frame.
    if (target_ &&
        (TargetBits() != targetRows_.Bits || target_->bytesPerLine() != targetRows_.Stride))
        return false;
    return pixels_.HasFrame();
}

void QImageCanvas::DrawInto(QImage* target, QPoint origin) {
    target_ = target;
    targetOrigin_ = origin;
    if (target_) image_ = QImage();
    pixels_.DrawInto(target_ ? &targetRows_ : nullptr);
}

const PaintRegion& QImageCanvas::BeginFrame(int width, int height, const PaintRegion& region) {
    if (target_) {
        const uchar* seen = TargetBits();
        // bits() detaches an image shared with a copy taken earlier: the frame draws into
        // memory of its own, which holds the same pixels.
        uchar* bits = target_->isNull() ? nullptr : target_->bits();
        if (bits) bits += targetOrigin_.y() * target_->bytesPerLine() + targetOrigin_.x() * 4;
        targetRows_ = {bits, target_->bytesPerLine(), target_->width() - targetOrigin_.x(),
                       target_->height() - targetOrigin_.y()};
        if (bits && bits != seen) pixels_.TargetCopied(seen, bits);
        return pixels_.BeginFrame(width, height, region);
    }
    // Frames taken earlier keep the buffer's memory, and the frame draws into a copy.
    image_ = QImage();
    const PaintRegion& clip = pixels_.BeginFrame(width, height, region);
    ShowBuffer();
    return clip;
}

void QImageCanvas::ShowBuffer() {
    const PixelRows buffer = pixels_.BackBuffer();
    if (!buffer.Bits) return;
    using Hold = std::shared_ptr<const std::uint8_t>;
    auto* const hold = new Hold(pixels_.BufferMemory());
    const auto release = [](void* info) { delete static_cast<Hold*>(info); };
    image_ = QImage(buffer.Bits, buffer.Width, buffer.Height, buffer.Stride, QImage::Format_RGB32,
                    release, hold);
    if (image_.isNull()) {
        release(hold);
        return;
    }
    image_.setDevicePixelRatio(pixels_.DevicePixelRatio());
}

QImage QImageCanvas::Frame() const {
    if (target_) {
        const uchar* bits = TargetBits();
        const PixelRows last = pixels_.FrameRows();
        if (!bits || !last.Bits) return {};
        QImage in(bits, last.Width, last.Height, target_->bytesPerLine(), QImage::Format_RGB32);
        QImage copy = in.copy();
        copy.setDevicePixelRatio(pixels_.DevicePixelRatio());
        return copy;
    }
    if (image_.isNull()) return {};
    const PixelRows frame = pixels_.FrameRows();
    if (frame.Width == image_.width() && frame.Height == image_.height()) return image_;
    return image_.copy(0, 0, frame.Width, frame.Height);
}

} // namespace tesseron
