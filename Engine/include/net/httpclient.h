#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <rapidjson/document.h>

namespace Engine {

/** How a request ended; the completion callback reads it from the request. */
enum class eHttpResult {
    pending,        ///< still under way (never seen by a callback)
    ok,             ///< transfer complete with HTTP status 200
    transferFailed, ///< no connection, TLS refused, time-out, unsupported scheme...
    httpError,      ///< the server answered with a status other than 200
    replyTooLarge,  ///< the body went beyond the configured cap
};

/**
 * Asynchronous HTTPS requests on the libcurl multi interface. The owner polls
 * `update` once per frame; each finished request is handed to its completion
 * callback inside that call and then freed. Only HTTPS is spoken, with peer and
 * host checks on, so a reply always comes from the server the URL names.
 */
class cHttpClient final {
public:
    /** Transfer settings; the game fills them from its constants. */
    struct Config {
        std::string caFile;             ///< extra trusted CA certificates (PEM), "" for the system store only
        long connectTimeoutMs = 10000;  ///< limit for reaching the server
        long timeoutMs = 30000;         ///< limit for a whole request
        size_t maxReplyBytes = 1u << 20; ///< a longer body fails the request
    };

    class cRequest;
    /** Completion: the request (tag and result), its reply body, the caller's context. */
    using Callback = void (*)(cRequest* request, const std::vector<char>& reply, void* context);
    /** Name and value of one multipart form part. */
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    /** One request; owned by the client, valid until its callback returns. */
    class cRequest {
    public:
        uint32_t m_tag = 0;
        /** The body; left empty unless the request succeeded. */
        std::vector<char> m_reply;
        curl_mime* m_form = nullptr;
        Callback m_callback = nullptr;
        void* m_context = nullptr;

        eHttpResult m_result = eHttpResult::pending;
        CURLcode m_curlCode = CURLE_OK;
        long m_httpStatus = 0; ///< 0 when no status line arrived
        curl_off_t m_totalTimeUs = 0; ///< the transfer's whole time as libcurl measured it, in microseconds
        char m_errorText[CURL_ERROR_SIZE] = {};
        size_t m_maxReplyBytes = 0;

        bool succeeded() const { return m_result == eHttpResult::ok; }
    };

    cHttpClient();
    explicit cHttpClient(Config config);
    ~cHttpClient();

    /**
     * Starts a request without a body (a GET) and registers it.
     * @return the easy handle and the request, or both null when libcurl refused it
     */
    std::pair<CURL*, cRequest*> createRequest(const char* url, uint32_t tag, Callback callback, void* context);

    /**
     * Posts a multipart form: after the context come name and value C strings in
     * pairs, ended by a null name (a null value ends the list as well).
     * @return 0 when the request is under way, else a libcurl error code (no callback will run)
     */
    int post(const char* url, uint32_t tag, Callback callback, void* context, ...) __attribute__((sentinel));

    /** Like post with prebuilt fields; with no fields the request is a plain GET. */
    int get(const char* url, uint32_t tag, const FormFields* form, Callback callback, void* context);

    /** One non-blocking step of every transfer; delivers and frees finished requests. */
    void update();

    /** Number of requests not yet delivered. */
    size_t pendingCount() const { return m_requests.size(); }

    const Config& config() const { return m_config; }

    cHttpClient(const cHttpClient&) = delete;
    cHttpClient& operator=(const cHttpClient&) = delete;

private:
    int startForm(const char* url, uint32_t tag, const FormFields& fields, Callback callback, void* context);
    void finish(CURL* easy, CURLcode code);
    void release(CURL* easy, std::unique_ptr<cRequest>& request);

    static size_t onWrite(char* data, size_t size, size_t count, void* request);

    Config m_config;
    CURLM* m_multi = nullptr;
    std::map<CURL*, std::unique_ptr<cRequest>> m_requests;
};

/**
 * Parses a server reply into the caller's document. False on a parse error
 * (an empty reply included) and when the root is an object with a member
 * "errorCode"; true otherwise. The reply is not changed.
 */
bool parseServerReply(const std::vector<char>& reply, rapidjson::Document& document);

} // namespace Engine
