/*
 * Feeds the bytes to libogg, takes packets from the first logical stream and lets libvorbis parse
 * them until three headers are through. The answer is true only once the first packet has shown
 * itself to be Vorbis and a header then proves missing, damaged or unreadable; earlier failures
 * answer false. HeaderWalk holds the library states and frees them on every return path. Its
 * stream state needs the serial number of the first page, so StartStream comes before any use of
 * Stream.
 */
#include "VorbisHeaderCheck.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstring>

namespace FMOD {

namespace {

// The libogg and libvorbis states of one walk over the header pages.
class HeaderWalk {
public:
    HeaderWalk(const unsigned char* data, size_t size) {
        ogg_sync_init(&m_Sync);
        vorbis_info_init(&m_Info);
        vorbis_comment_init(&m_Comment);
        char* buffer = ogg_sync_buffer(&m_Sync, static_cast<long>(size));
        if (buffer != nullptr) {
            std::memcpy(buffer, data, size);
            ogg_sync_wrote(&m_Sync, static_cast<long>(size));
        }
    }
    // The stream state is set up only by StartStream, so it is cleared only if that ran; the other
    // three are set up in the constructor.
    ~HeaderWalk() {
        if (m_StreamStarted) {
            ogg_stream_clear(&m_Stream);
        }
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        ogg_sync_clear(&m_Sync);
    }
    // The library states own heap memory, which a copy would free twice.
    HeaderWalk(const HeaderWalk&) = delete;
    HeaderWalk& operator=(const HeaderWalk&) = delete;

    // The next whole page, past any bytes that are not one; false at the end of the data.
    bool NextPage(ogg_page& page) {
        for (;;) {
            int result = ogg_sync_pageout(&m_Sync, &page);
            // Minus one means libogg skipped bytes to find a page, so the search goes on. Zero
            // means it wants more data, and as the constructor handed over everything, that is the
            // end.
            if (result != -1) {
                return result == 1;
            }
        }
    }
    void StartStream(int serial) {
        ogg_stream_init(&m_Stream, serial);
        m_StreamStarted = true;
    }
    ogg_stream_state& Stream() { return m_Stream; }
    bool TakeHeader(ogg_packet& packet) { return vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) >= 0; }

private:
    ogg_sync_state m_Sync;
    ogg_stream_state m_Stream;
    bool m_StreamStarted = false;
    vorbis_info m_Info;
    vorbis_comment m_Comment;
};

const unsigned char kVorbisIdentification[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};

}  // namespace

bool HasBrokenVorbisHeaders(const unsigned char* data, size_t size) {
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) {
        return false;
    }
    HeaderWalk walk(data, size);
    ogg_page page;
    // A first page libsndfile refuses is refused before it makes any Vorbis state.
    if (!walk.NextPage(page) || !ogg_page_bos(&page)) {
        return false;
    }
    walk.StartStream(ogg_page_serialno(&page));
    ogg_packet packet;
    if (ogg_stream_pagein(&walk.Stream(), &page) < 0 || ogg_stream_packetout(&walk.Stream(), &packet) != 1) {
        return false;
    }
    if (packet.bytes < static_cast<long>(sizeof(kVorbisIdentification)) ||
        std::memcmp(packet.packet, kVorbisIdentification, sizeof(kVorbisIdentification)) != 0) {
        return false;
    }
    // The identification header stands alone on the first page.
    if (ogg_stream_packetpeek(&walk.Stream(), nullptr) != 0 || !walk.TakeHeader(packet)) {
        return true;
    }
    bool ended = ogg_page_eos(&page) != 0;
    // Counting starts at one because the identification header is already taken; the comment and
    // setup headers remain. They may share a page or span several, so a new page is fetched only
    // when no whole packet is left.
    for (int headers = 1; headers < 3;) {
        int result = ogg_stream_packetout(&walk.Stream(), &packet);
        // A negative result marks a gap in the packet data, such as a lost page.
        if (result < 0) {
            return true;
        }
        if (result == 0) {
            if (ended || !walk.NextPage(page)) {
                return true;
            }
            ended = ogg_page_eos(&page) != 0;
            if (ogg_stream_pagein(&walk.Stream(), &page) < 0) {
                return true;
            }
            continue;
        }
        if (!walk.TakeHeader(packet)) {
            return true;
        }
        ++headers;
    }
    return false;
}

}  // namespace FMOD
