// Lets native code implement Java interfaces: a proxy made here forwards every call of its
// interfaces to the native peer named by a number. The engine registers invokeNative when it
// makes its first proxy. Calls of Object's own methods are answered here without the peer.
package org.slipstream.engine;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

public final class NativeInvocationHandler implements InvocationHandler {
    private final long peer;

    private NativeInvocationHandler(long peer) {
        this.peer = peer;
    }

    public static Object create(long peer, Class<?>[] interfaces) {
        ClassLoader loader = interfaces.length > 0 ? interfaces[0].getClassLoader()
                                                   : NativeInvocationHandler.class.getClassLoader();
        if (loader == null) loader = NativeInvocationHandler.class.getClassLoader();
        return Proxy.newProxyInstance(loader, interfaces, new NativeInvocationHandler(peer));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return "NativeProxy#" + peer;
            }
        }
        invokeNative(peer, method.getName(), args == null ? new Object[0] : args);
        Class<?> returned = method.getReturnType();
        if (returned == boolean.class) return Boolean.FALSE;
        if (returned == int.class) return 0;
        if (returned == long.class) return 0L;
        if (returned == float.class) return 0f;
        if (returned == double.class) return 0.0;
        return null;
    }

    private static native void invokeNative(long peer, String method, Object[] args);
}
