/*
 * Serves HTTP or HTTPS on a thread of its own, deciphering and recording each request before it
 * checks the id and signature and looks up the answer. The test's thread sets answers and reads
 * the record while the server handles requests, so both maps are guarded by one mutex. Ciphered
 * text in either direction is base64 of "Salted__", eight bytes of salt and AES-256-CBC blocks,
 * with a different passphrase for each direction.
 */
#include "Support/HttpPeer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <array>
#include <mutex>
#include <thread>

namespace Testing {
namespace {

const unsigned char* In(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Out(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

/// Empty when deciphering fails.
std::string Crypt(std::string_view input, std::string_view passphrase, std::string_view salt, bool encrypt) {
    std::array<unsigned char, 32> key;
    std::array<unsigned char, 16> iv;
    // Key and IV both come from one round of MD5 over passphrase and salt, so both ends must agree
    // on digest and count as well as on the passphrase.
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), In(salt), In(passphrase), std::ssize(passphrase), 1, key.data(),
                   iv.data());
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding can add up to one block of 16 bytes, the size of the IV: 16 bytes of text become 32.
    std::string output(input.size() + iv.size(), '\0');
    int length = 0;
    int tail = 0;
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt);
    EVP_CipherUpdate(context.get(), Out(output), &length, In(input), std::ssize(input));
    // When deciphering, the final step checks the padding, which a wrong passphrase nearly always
    // spoils.
    return EVP_CipherFinal_ex(context.get(), Out(output) + length, &tail) ? output.substr(0, length + tail) : "";
}

std::string Seal(std::string_view text) {
    const std::string salt = "8 bytes!";
    const std::string bytes = "Salted__" + salt + Crypt(text, HttpPeer::ReplyPassphrase, salt, true);
    // Twice the size leaves room for the terminating zero that EVP_EncodeBlock writes but does not
    // count: 32 bytes give 44 characters and the zero, within 64.
    std::string base64(bytes.size() * 2, '\0');
    base64.resize(EVP_EncodeBlock(Out(base64), In(bytes), std::ssize(bytes)));
    return base64;
}

/// Empty for anything that is not enciphered with the request passphrase.
std::string Unseal(std::string_view base64) {
    std::string bytes(base64.size(), '\0');
    const int length = EVP_DecodeBlock(Out(bytes), In(base64), std::ssize(base64));
    // The shortest message has 16 bytes of prefix and salt and one cipher block. Invalid base64
    // gives a length of -1 and ends here too.
    if (length < 32 || !bytes.starts_with("Salted__"))
        return {};
    // EVP_DecodeBlock counts the bytes that "=" stands for. A message of 32 bytes comes as 44
    // characters and decodes to 33, which is rounded down to whole blocks.
    bytes.resize(length / 16 * 16);
    return Crypt(bytes.substr(16), HttpPeer::RequestPassphrase, bytes.substr(8, 8), false);
}

std::string Md5(std::string_view text) {
    std::array<unsigned char, 16> digest;
    EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

// An id has 19 characters, of which the three at index 8 are the sum of the other 16 in lower-case
// hex. Sixteen "0" characters, 48 each, sum to 768, so the middle must read "300".
bool HasValidId(const HttpPeer::Request& request) {
    const std::string& id = request.plainRequestId;
    if (id.size() != 19)
        return false;
    int sum = 0;
    for (const char letter : id.substr(0, 8) + id.substr(11))
        sum += letter;
    return id.substr(8, 3) == fmt::format("{:x}", sum);
}

// Takes a copy, because reading a missing header with [] inserts an empty one.
bool HasValidSignature(HttpPeer::Request request) {
    auto& header = request.headers;
    const bool signsBody = header["content-type"] == "application/json" && !request.target.starts_with("/file/");
    // An enciphered body is signed as its plain text, and a JSON body outside /file/ as it was
    // sent. For other requests the body part of the signed text is empty.
    const std::string body = !request.plainBody.empty() ? request.plainBody : signsBody ? request.body : "";
    return header["sign"] ==
           Md5("app-version=" + header["app-version"] + "&req-id=" + header["req-id"] + "&time=" + header["time"] +
               "&body=" + body + std::string(HttpPeer::AppKey).substr(HttpPeer::SecretOffset, 18));
}

std::unique_ptr<httplib::Server> SelfSignedServer() {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // Validity starts a minute in the past, so that the certificate already holds at the first
    // handshake, and ends an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, In("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // The signature covers the fields set above, so it must come last. With the subject as issuer
    // and its own key, the certificate vouches for itself.
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

} // namespace

struct HttpPeer::State {
    std::unique_ptr<httplib::Server> server;
    std::string address;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::map<std::string, std::vector<Request>> received;

    void Serve(const httplib::Request& in, httplib::Response& out) {
        const Request request{.method = in.method,
                              .target = in.target,
                              .headers = {in.headers.begin(), in.headers.end()},
                              .body = in.body,
                              .plainBody = Unseal(in.body),
                              .plainRequestId = Unseal(in.get_header_value("req-id"))};
        const std::scoped_lock lock(mutex);
        // Recorded ahead of the checks, so that a test can also inspect a request that gets 401 or
        // 404. The key is the path without its query.
        received[in.path].push_back(request);
        if (!HasValidId(request) || !HasValidSignature(request)) {
            out.status = 401;
            return;
        }
        if (!answers.contains(in.path)) {
            out.status = 404;
            return;
        }
        using Json = nlohmann::json;
        const Answer& answer = answers[in.path];
        // By default the message is a JSON text inside the JSON. With data {"a":1}, the field
        // holds the string "{\"a\":1}", or the object itself when dataAsValue is set.
        const Json inner = {{"data", answer.dataAsValue ? Json::parse(answer.data) : Json(answer.data)},
                            {"error_code", answer.errorCode},
                            {"msg", answer.msg}};
        out.status = answer.status;
        out.set_content(answer.rawBody.value_or(Json{{"data", Seal(inner.dump())}}.dump()), "application/json");
    }
};

HttpPeer::HttpPeer(Security security) : _state(std::make_unique<State>()) {
    const bool plain = security == Security::Plain;
    _state->server = plain ? std::make_unique<httplib::Server>() : SelfSignedServer();
    httplib::Server& server = *_state->server;
    const httplib::Server::Handler serve = [this](const auto& in, auto& out) { _state->Serve(in, out); };
    // One request per connection, so no idle connection keeps a server thread waiting.
    server.Get(".*", serve).Post(".*", serve).set_keep_alive_max_count(1);
    // Binding here, before the thread starts, makes the port known by the time the address is
    // built.
    _state->address = fmt::format("{}://127.0.0.1:{}", plain ? "http" : "https", server.bind_to_any_port("127.0.0.1"));
    _state->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) // A stop that came sooner would be missed.
        std::this_thread::yield();
}

HttpPeer::~HttpPeer() {
    _state->server->stop();
    // The thread uses the server, so it must have ended before the state is destroyed; destroying
    // a joinable thread would also end the program.
    _state->thread.join();
}

std::string HttpPeer::Address() const {
    return _state->address;
}

void HttpPeer::On(const std::string& path, Answer answer) {
    const std::scoped_lock lock(_state->mutex);
    _state->answers[path] = std::move(answer);
}

std::vector<HttpPeer::Request> HttpPeer::Received(const std::string& path) const {
    const std::scoped_lock lock(_state->mutex);
    // Returns a copy made under the lock, which later requests do not change. A path without
    // requests gives an empty list.
    return _state->received[path];
}

} // namespace Testing
