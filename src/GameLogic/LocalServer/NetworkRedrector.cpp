/*
 * Keeps two queues of copied messages, one of requests and one of replies. SendMessage fills the
 * first; HandleRequests empties it, finds the handler of each route and runs it inside a
 * transaction of LocalStorageManager. What the handler sends passes through Queue, which holds it
 * back until the commit, and Update then fires it as a local event before turning to new requests.
 * _answering ties a reply to its request while the handler runs.
 */
#include "GameLogic/LocalServer/NetworkRedrector.h"

#include "GameLogic/LocalServer/Controller/Controllers.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"

namespace LocalStorage {
namespace {

using google::protobuf::FieldDescriptor;

// New() makes an empty message of the same concrete type, so the copy keeps its type although only
// the base class is known here. The queues need their own copy because a message waits in them
// after its sender has returned.
std::shared_ptr<const NetMessage> CopyOf(const NetMessage& message) {
    std::shared_ptr<NetMessage> copy(message.New());
    copy->CopyFrom(message);
    return copy;
}

// Listeners tell their own request's reply by the ids and flags that it repeats.
void Echo(const NetMessage& request, NetMessage& reply) {
    const auto& from = *request.GetReflection();
    const auto& to = *reply.GetReflection();
    // ListFields gives only the fields that are set. A field left at its default is not copied,
    // and the fresh reply already holds that default.
    std::vector<const FieldDescriptor*> fields;
    from.ListFields(request, &fields);
    for (const FieldDescriptor* source : fields) {
        const FieldDescriptor* target = reply.GetDescriptor()->FindFieldByName(source->name());
        if (!target || target->type() != source->type() || target->is_repeated() || source->is_repeated())
            continue;
        if (source->type() == FieldDescriptor::TYPE_INT32)
            to.SetInt32(&reply, target, from.GetInt32(request, source));
        else if (source->type() == FieldDescriptor::TYPE_INT64)
            to.SetInt64(&reply, target, from.GetInt64(request, source));
        else if (source->type() == FieldDescriptor::TYPE_BOOL)
            to.SetBool(&reply, target, from.GetBool(request, source));
        else if (source->type() == FieldDescriptor::TYPE_ENUM)
            to.SetEnumValue(&reply, target, from.GetEnumValue(request, source));
    }
}

template <class Queue>
auto PopFront(Queue& queue) {
    // The element leaves the queue before anyone works on it, so a handler or listener may push to
    // the same queue meanwhile.
    auto front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

NetworkRedrector::NetworkRedrector() {
    RegisterControllers(*this);
}

NetworkRedrector::~NetworkRedrector() {
    if (NetworkManager* network = NetworkManager::IfMade())
        network->SetRedirector(nullptr);
}

bool NetworkRedrector::NeedRedirect(RouteType route) const {
    return route > RouteSplit;
}

void NetworkRedrector::SendMessage(RouteType route, const NetMessage& message, int sequence) {
    _reqQueue.push_back({route, CopyOf(message), sequence});
}

void NetworkRedrector::SendResponse(RouteType route, const NetMessage& message) {
    Queue(route, message, 0);
}

void NetworkRedrector::Answer(RouteType route, const NetMessage& reply) {
    Queue(route, reply, _answering);
}

// The message and the sequence number are captured now, not at the commit: by then the caller's
// message may be gone and _answering is back at 0.
void NetworkRedrector::Queue(RouteType route, const NetMessage& message, int sequence) {
    LocalStorageManager::Instance().Work().AfterCommit(
        [this, reply = Queued{route, CopyOf(message), sequence}] { _respQueue.push_back(reply); });
}

void NetworkRedrector::Register(RouteType route, Handler handler) {
    // insert_or_assign returns false in its second part when the route had a handler, and by then
    // the new one is already in place.
    if (!_handlers.insert_or_assign(route, std::move(handler)).second)
        Log::Error("the handler of {} already exist:it is replaced", TextName(route));
}

void NetworkRedrector::Update() {
    // Settling comes first so that replies whose commits have finished can join the queue before
    // the loop below empties it.
    LocalStorageManager::Instance().Work().Settle(_waitForDisk);
    while (!_respQueue.empty()) {
        const Queued reply = PopFront(_respQueue);
        Guarded(this, [&] { NetworkManager::Instance().FireEventLocal(reply.route, *reply.message, reply.sequence); });
    }
    HandleRequests();
}

// A request that a handler sends while this loop runs is handled in the same pass, as a
// transaction of its own.
void NetworkRedrector::HandleRequests() {
    while (!_reqQueue.empty())
        Handle(PopFront(_reqQueue));
    // A win's requests come in one frame; they reach the disk in one commit.
    LocalStorageManager::Instance().Work().StartWriting();
}

void NetworkRedrector::Handle(const Queued& request) {
    const auto found = _handlers.find(request.route);
    if (found == _handlers.end())
        return;
    const Handler& handler = found->second;
    _answering = request.sequence;
    UnitOfWork::Action answerFailure;
    // A handler that returns nothing has no reply type, so its failure sends no refusal.
    if (handler.replyType)
        answerFailure = [this, request, replyType = handler.replyType] {
            std::shared_ptr<NetMessage> refusal(replyType->New());
            // The echo comes before the error, so that no field of the request can overwrite the
            // error code or text.
            Echo(*request.message, *refusal);
            SetReplyError(*refusal, Server_Error, "the request failed and has changed nothing");
            // The refusal goes straight into the queue: Queue would tie it to a commit, and this
            // unit has none. The request is captured by value because Handle may have returned by
            // now.
            _respQueue.push_back({request.route, std::move(refusal), request.sequence});
        };
    LocalStorageManager::Instance().TransactInBackground([&] { handler.run(*request.message); },
                                                         std::move(answerFailure));
    _answering = 0;
}

void NetworkRedrector::Clear() {
    _respQueue.clear();
    _reqQueue.clear();
    NetworkManager::ForgetClaims(); // Their replies will never come.
}

} // namespace LocalStorage
