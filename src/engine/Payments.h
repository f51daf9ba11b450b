#pragma once
// Purchases for real money. A platform build installs its store adapter; the local stand-in answers that
// purchases are not available here, unless a developer switches on simulated purchases.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class PurchaseResult { Completed = 0, Canceled = 1, Failed = 2, NotAvailable = 3 };

class PaymentService {
public:
    using Callback = std::function<void(PurchaseResult)>;
    virtual ~PaymentService() = default;
    // The callback runs exactly once, with the outcome.
    virtual void Purchase(std::string_view productId, Callback done) = 0;
    // Whether a purchase can be made at all here: offers for money say so before a tap.
    virtual bool CanPay() const { return true; }

    static PaymentService& Current();
    static void Install(std::unique_ptr<PaymentService> service);
    static void Reset();
};

class LocalPaymentService : public PaymentService {
public:
    // Stored developer setting: "on" makes every purchase complete at once, without any payment.
    static constexpr std::string_view SIMULATE_KEY = "dev_simulate_purchases";

    // Reads the developer setting from the store.
    LocalPaymentService();
    void Purchase(std::string_view productId, Callback done) override;
    bool CanPay() const override { return _simulate; }
    // Stores the developer setting.
    void SetSimulatePurchases(bool on);
    bool SimulatePurchases() const { return _simulate; }
    const std::string& LastProduct() const { return _lastProduct; }

    static LocalPaymentService* Active();

private:
    bool _simulate = false;
    std::string _lastProduct;
};

}  // namespace engine
