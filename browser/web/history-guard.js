// History entries are the user's: an entry a page adds without a click or
// key press of the user's (navigator.userActivation) takes the place of
// the page's current entry instead, so 后退 leaves the page however many
// entries it tried to add, and the pages before it stay in the history.
(function () {
    var activation = navigator.userActivation;
    if (!activation)
        return;
    var proto = History.prototype;
    var pushState = proto.pushState;
    var replaceState = proto.replaceState;
    proto.pushState = function pushState_(state, title, url) {
        var fn = activation.isActive ? pushState : replaceState;
        return fn.apply(this, arguments);
    };
})();
