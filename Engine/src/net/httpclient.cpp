#include "net/httpclient.h"

#include <cstdarg>
#include <mutex>

#include "trace.h"

namespace Engine {

namespace {

void initCurlOnce()
{
    // libcurl wants one global set-up before its first handle; it is never
    // torn down, because other clients may still exist at exit.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool setOptions(CURL* easy, cHttpClient::cRequest& request, const char* url, const cHttpClient::Config& config,
                curl_write_callback onWrite)
{
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (ok && curl_easy_setopt(easy, option, value) != CURLE_OK)
            ok = false;
    };
    set(CURLOPT_URL, url);
    set(CURLOPT_WRITEFUNCTION, onWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&request));
    set(CURLOPT_ERRORBUFFER, request.m_errorText);
    // Replies grant currency, so they must come from the server the URL names:
    // HTTPS only, certificates checked against the system store (plus the
    // configured CA file), never redirected elsewhere.
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty()) // the default CA folder stays in use beside it
        set(CURLOPT_CAINFO, config.caFile.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, config.timeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxReplyBytes));
    set(CURLOPT_NOSIGNAL, 1L);
    return ok;
}

} // namespace

cHttpClient::cHttpClient() : cHttpClient(Config{}) {}

cHttpClient::cHttpClient(Config config) : m_config(std::move(config))
{
    initCurlOnce();
    m_multi = curl_multi_init();
}

cHttpClient::~cHttpClient()
{
    // Pending requests are dropped without telling their callbacks.
    for (auto& [easy, request] : m_requests) {
        curl_multi_remove_handle(m_multi, easy);
        curl_easy_cleanup(easy);
        curl_mime_free(request->m_form);
    }
    m_requests.clear();
    if (m_multi != nullptr)
        curl_multi_cleanup(m_multi);
}

std::pair<CURL*, cHttpClient::cRequest*> cHttpClient::createRequest(const char* url, uint32_t tag, Callback callback,
                                                                    void* context)
{
    if (m_multi == nullptr || url == nullptr)
        return {nullptr, nullptr};
    auto request = std::make_unique<cRequest>();
    request->m_tag = tag;
    request->m_callback = callback;
    request->m_context = context;
    request->m_maxReplyBytes = m_config.maxReplyBytes;

    CURL* easy = curl_easy_init();
    if (easy == nullptr)
        return {nullptr, nullptr};
    if (!setOptions(easy, *request, url, m_config, &cHttpClient::onWrite)
        || curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        trace("[HttpClient] request to %s refused", url);
        return {nullptr, nullptr};
    }
    cRequest* raw = request.get();
    m_requests.emplace(easy, std::move(request));
    return {easy, raw};
}

int cHttpClient::post(const char* url, uint32_t tag, Callback callback, void* context, ...)
{
    FormFields fields;
    va_list args;
    va_start(args, context);
    for (;;) {
        const char* name = va_arg(args, const char*);
        if (name == nullptr)
            break;
        const char* value = va_arg(args, const char*);
        if (value == nullptr)
            break;
        fields.emplace_back(name, value);
    }
    va_end(args);
    return startForm(url, tag, fields, callback, context);
}

int cHttpClient::get(const char* url, uint32_t tag, const FormFields* form, Callback callback, void* context)
{
    if (form != nullptr)
        return startForm(url, tag, *form, callback, context);
    return createRequest(url, tag, callback, context).first != nullptr ? CURLE_OK : CURLE_FAILED_INIT;
}

int cHttpClient::startForm(const char* url, uint32_t tag, const FormFields& fields, Callback callback, void* context)
{
    auto [easy, request] = createRequest(url, tag, callback, context);
    if (easy == nullptr)
        return CURLE_FAILED_INIT;

    // The transfer starts only in the next curl_multi_perform, so the form
    // can still be attached here.
    curl_mime* form = curl_mime_init(easy);
    bool built = form != nullptr;
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = built ? curl_mime_addpart(form) : nullptr;
        built = part != nullptr && curl_mime_name(part, name.c_str()) == CURLE_OK
                && curl_mime_data(part, value.data(), value.size()) == CURLE_OK;
    }
    request->m_form = form;
    CURLcode code = built ? curl_easy_setopt(easy, CURLOPT_MIMEPOST, form) : CURLE_OUT_OF_MEMORY;
    if (code != CURLE_OK) {
        // Nothing is sent and no callback runs for a request that was not set up.
        auto it = m_requests.find(easy);
        release(easy, it->second);
        m_requests.erase(it);
    }
    return code;
}

void cHttpClient::update()
{
    if (m_requests.empty())
        return;
    int running = 0;
    curl_multi_perform(m_multi, &running);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        finish(message->easy_handle, message->data.result);
    }
}

void cHttpClient::finish(CURL* easy, CURLcode code)
{
    auto it = m_requests.find(easy);
    if (it == m_requests.end())
        return;
    // Taken out of the map before the callback, so that the callback may
    // start new requests on this client.
    std::unique_ptr<cRequest> request = std::move(it->second);
    m_requests.erase(it);

    request->m_curlCode = code;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request->m_httpStatus);
    if (request->m_result == eHttpResult::replyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        request->m_result = eHttpResult::replyTooLarge;
    else if (code != CURLE_OK)
        request->m_result = eHttpResult::transferFailed;
    else if (request->m_httpStatus != 200)
        request->m_result = eHttpResult::httpError;
    else
        request->m_result = eHttpResult::ok;

    if (!request->succeeded()) {
        trace("[HttpClient] request failed: code %d, status %ld, %s", static_cast<int>(code), request->m_httpStatus,
              request->m_errorText);
        // An error page or a cut-off body is never handed on as a reply.
        request->m_reply.clear();
        request->m_reply.shrink_to_fit();
    }
    release(easy, request);
    if (request->m_callback != nullptr)
        request->m_callback(request.get(), request->m_reply, request->m_context);
}

void cHttpClient::release(CURL* easy, std::unique_ptr<cRequest>& request)
{
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    curl_mime_free(request->m_form);
    request->m_form = nullptr;
}

size_t cHttpClient::onWrite(char* data, size_t size, size_t count, void* userData)
{
    auto* request = static_cast<cRequest*>(userData);
    const size_t bytes = size * count;
    if (bytes > request->m_maxReplyBytes - request->m_reply.size()) {
        // A body without an announced length can still outgrow the cap;
        // taking fewer bytes than offered ends the transfer.
        request->m_result = eHttpResult::replyTooLarge;
        return 0;
    }
    request->m_reply.insert(request->m_reply.end(), data, data + bytes);
    return bytes;
}

} // namespace Engine
