/*
 * Holds the one current payment service, making the local one on first use, which answers each
 * purchase at once according to a stored switch. Install and Reset destroy the previous service,
 * so a reference from Current must not be kept across them.
 */
#include "engine/Payments.h"

#include "engine/Log.h"
#include "engine/Storage.h"

namespace engine {
namespace {
std::unique_ptr<PaymentService>& PaymentSlot() {
    static std::unique_ptr<PaymentService> s;
    return s;
}
}  // namespace

PaymentService& PaymentService::Current() {
    if (!PaymentSlot()) PaymentSlot() = std::make_unique<LocalPaymentService>();
    return *PaymentSlot();
}
void PaymentService::Install(std::unique_ptr<PaymentService> service) { PaymentSlot() = std::move(service); }
void PaymentService::Reset() { PaymentSlot().reset(); }

// Null when the installed service is of another type; with an empty slot, Current first makes a
// local one.
LocalPaymentService* LocalPaymentService::Active() { return dynamic_cast<LocalPaymentService*>(&Current()); }

LocalPaymentService::LocalPaymentService() : _simulate(Storage::GetString(SIMULATE_KEY, "off") == "on") {}

void LocalPaymentService::SetSimulatePurchases(bool on) {
    _simulate = on;
    Storage::SetString(SIMULATE_KEY, on ? "on" : "off");
    Storage::Flush();
}

void LocalPaymentService::Purchase(std::string_view productId, Callback done) {
    // Recorded before the outcome is chosen, so refused products show up too.
    _lastProduct = std::string(productId);
    if (_simulate) {
        Log::Info("Simulated purchase of {} completed", productId);
        if (done) done(PurchaseResult::Completed);
        return;
    }
    Log::Info("Purchases are not available here ({})", productId);
    if (done) done(PurchaseResult::NotAvailable);
}

}  // namespace engine
